// Canvas 2D drawing through small JavaScript helpers: pictures are uploaded once per
// colour and size as canvases, copied (nine pieces for rounded panels), rectangles filled,
// labels drawn with fillText in the fonts the page loaded (ZelloraSans, regular and bold).
#include "platform/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/richtext.h"
#include "engine/object.h"
#include "engine/particles.h"

namespace zel::web {

namespace {

// clang-format off
EM_JS(void, js_fit, (), {
    const c = Module.canvas;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(c.clientWidth * dpr)), h = Math.max(1, Math.round(c.clientHeight * dpr));
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    if (!Module.zelCtx) { Module.zelCtx = c.getContext('2d'); Module.zelPics = {}; }
});
EM_JS(int, js_width, (), { return Module.canvas.width; });
EM_JS(int, js_height, (), { return Module.canvas.height; });
EM_JS(void, js_upload, (int id, int w, int h, const void* rgba), {
    const pic = document.createElement('canvas');
    pic.width = w; pic.height = h;
    const data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4).slice(), w, h);
    pic.getContext('2d').putImageData(data, 0, 0);
    Module.zelPics[id] = pic;
});
EM_JS(void, js_free, (int id), { delete Module.zelPics[id]; });
EM_JS(void, js_clear, (float r, float g, float b), {
    const x = Module.zelCtx;
    x.setTransform(1, 0, 0, 1, 0, 0);
    x.globalAlpha = 1;
    x.fillStyle = 'rgb(' + r * 255 + ',' + g * 255 + ',' + b * 255 + ')';
    x.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
});
// Places the origin at the centre of what comes next, turned counter-clockwise on screen.
EM_JS(void, js_place, (float cx, float cy, float degrees, float alpha), {
    const x = Module.zelCtx;
    const a = -degrees * Math.PI / 180, c = Math.cos(a), s = Math.sin(a);
    x.setTransform(c, s, -s, c, cx, cy);
    x.globalAlpha = alpha;
});
EM_JS(void, js_rect, (float x0, float y0, float w, float h, float r, float g, float b), {
    const x = Module.zelCtx;
    x.fillStyle = 'rgb(' + r * 255 + ',' + g * 255 + ',' + b * 255 + ')';
    x.fillRect(x0, y0, w, h);
});
EM_JS(void, js_image, (int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh), {
    const pic = Module.zelPics[id];
    if (pic) Module.zelCtx.drawImage(pic, sx, sy, sw, sh, dx, dy, dw, dh);
});
EM_JS(void, js_text, (const char* text, float x, float y, float px, int bold, float r, float g, float b), {
    const c = Module.zelCtx;
    c.font = (bold ? "bold " : "") + px + 'px ZelloraSans';
    c.textBaseline = 'middle';
    c.textAlign = 'left';
    c.fillStyle = 'rgb(' + r * 255 + ',' + g * 255 + ',' + b * 255 + ')';
    c.fillText(UTF8ToString(text), x, y);
});
EM_JS(float, js_measure, (const char* text, float px, int bold), {
    const c = Module.zelCtx;
    c.font = (bold ? "bold " : "") + px + 'px ZelloraSans';
    return c.measureText(UTF8ToString(text)).width;
});
// clang-format on

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::min(1.f, std::max(0.f, v)) * 255)); }

bool IsParticle(const DrawItem& item) {
    if (!item.source) return false;
    const ParticleSystem* ps = item.source->GetComponent<ParticleSystem>();
    return ps && ps->startFrame == item.sprite;
}

// The image with the tint's colour painted in (its alpha is drawn as the copy's alpha).
std::vector<std::uint8_t> Tinted(const ArtImage& img, Color tint) {
    std::vector<std::uint8_t> out(img.pixels.size() * 4);
    const unsigned tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const std::uint32_t p = img.pixels[i];
        out[i * 4] = static_cast<std::uint8_t>((p & 255) * tr / 255);
        out[i * 4 + 1] = static_cast<std::uint8_t>((p >> 8 & 255) * tg / 255);
        out[i * 4 + 2] = static_cast<std::uint8_t>((p >> 16 & 255) * tb / 255);
        out[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    return out;
}

}  // namespace

WebCanvas::~WebCanvas() {
    for (auto& [key, p] : pictures_) {
        if (p.id) js_free(p.id);
        if (p.overlay) js_free(p.overlay);
    }
}

bool WebCanvas::FitToPage() {
    js_fit();
    const int w = js_width(), h = js_height();
    const bool changed = w != width_ || h != height_;
    width_ = w, height_ = h;
    const float ds = std::min(w / 1080.f, h / 1920.f);
    if (ds > 0) designScale_ = ds;
    return changed;
}

const WebCanvas::Picture* WebCanvas::Get(const std::string& art, Color tint, int size) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", Byte(tint.r), Byte(tint.g), Byte(tint.b));
    const Key key{art + "|" + hex, size};
    auto it = pictures_.find(key);
    if (it != pictures_.end()) {
        it->second.used = frame_;
        return it->second.id ? &it->second : nullptr;
    }
    Picture& p = pictures_[key];
    p.used = frame_;
    const ArtImage img = painter_.Paint(art, size);
    if (!img.valid()) return nullptr;
    p.id = nextId_++;
    p.tex = img.width, p.corner = img.corner, p.fit = img.fit;
    const std::vector<std::uint8_t> rgba = Tinted(img, tint);
    js_upload(p.id, img.width, img.height, rgba.data());
    ArtSpec spec;
    if (painter_.FindSpec(art, spec) && spec.hasOverlay) {
        const ArtImage over = painter_.Paint(art + "#overlay", size);
        if (over.valid()) {
            p.overlay = nextId_++;
            const std::vector<std::uint8_t> o = Tinted(over, Color{1, 1, 1, 1});
            js_upload(p.overlay, over.width, over.height, o.data());
        }
    }
    return &p;
}

void WebCanvas::DrawQuad(const DrawItem& in) {
    if (in.size.x < 0.05f || in.size.y < 0.05f) return;
    DrawItem item = in;
    std::string art = item.sprite ? item.sprite->art : "flat";
    ArtSpec spec;
    if (!painter_.FindSpec(art, spec)) art = "flat", painter_.FindSpec(art, spec);
    if (spec.keepAspect) item.size.x = item.size.y = std::min(item.size.x, item.size.y);
    Color tint = item.color;
    if (item.sprite && !IsParticle(item)) {
        const Color& c = item.sprite->color;
        tint = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    if (tint.a <= 0) return;
    js_place(item.center.x, item.center.y, item.rotation, std::min(1.f, tint.a));
    const float w = item.size.x, h = item.size.y;
    if (art == "flat") {
        js_rect(-w / 2, -h / 2, w, h, tint.r, tint.g, tint.b);
        return;
    }
    float radius = 0;
    int size;
    if (spec.fit == ArtFit::NineSlice) {
        const float half = std::min(w, h) / 2;
        radius = spec.cornerDesign < 0 ? half : std::min(half, spec.cornerDesign * designScale_);
        size = std::min(256, std::max(2, static_cast<int>(std::lround(radius))));
    } else {
        size = std::min(1024, std::max(4, static_cast<int>(std::lround(std::max(w, h)))));
    }
    const Picture* p = Get(art, tint, size);
    if (!p) return;
    if (p->fit == ArtFit::NineSlice) {
        const float c = std::round(std::min({radius, w / 2, h / 2}));
        const float x0 = std::round(-w / 2), y0 = std::round(-h / 2), x3 = x0 + std::round(w), y3 = y0 + std::round(h);
        const float dx[4] = {x0, x0 + c, x3 - c, x3}, dy[4] = {y0, y0 + c, y3 - c, y3};
        const float k = static_cast<float>(p->corner), T = static_cast<float>(p->tex);
        const float sx[4] = {0, k, T - k, T};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (sx[i + 1] <= sx[i] || sx[j + 1] <= sx[j] || dx[i + 1] - dx[i] < 1 || dy[j + 1] - dy[j] < 1) continue;
                js_image(p->id, sx[i], sx[j], sx[i + 1] - sx[i], sx[j + 1] - sx[j], dx[i], dy[j], dx[i + 1] - dx[i],
                         dy[j + 1] - dy[j]);
            }
    } else {
        js_image(p->id, 0, 0, p->tex, p->tex, -w / 2, -h / 2, w, h);
    }
    if (p->overlay) js_image(p->overlay, 0, 0, p->tex, p->tex, -w / 2, -h / 2, w, h);
}

float WebCanvas::Measure(const std::string& text, float px, bool bold) {
    std::string key = (bold ? "b" : "r") + std::to_string(px) + "|" + text;
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    if (widths_.size() > 4000) widths_.clear();
    return widths_[key] = js_measure(text.c_str(), px, bold);
}

void WebCanvas::DrawLabel(const DrawItem& item) {
    if (item.fontPixels < 1 || item.color.a <= 0) return;
    const float px = item.fontPixels;
    const std::vector<TextLine> lines = ParseRichText(item.text, item.bold);
    const float skip = px * 1.164f;  // DejaVu Sans' line height
    float y = -skip * lines.size() / 2 + skip / 2;
    for (const TextLine& line : lines) {
        float lineW = 0;
        std::vector<float> widths;
        for (const TextRun& run : line) lineW += widths.emplace_back(Measure(run.text, px, run.bold));
        float x = -lineW / 2;
        if (item.align == TextAlign::Left) x = -item.size.x / 2;
        if (item.align == TextAlign::Right) x = item.size.x / 2 - lineW;
        for (std::size_t i = 0; i < line.size(); ++i) {
            Color c = item.color;
            if (line[i].hasColor) c = Color{line[i].color.r, line[i].color.g, line[i].color.b, line[i].color.a * item.color.a};
            if (c.a > 0 && !line[i].text.empty()) {
                js_place(item.center.x, item.center.y, item.rotation, std::min(1.f, c.a));
                js_text(line[i].text.c_str(), x, y, px, line[i].bold, c.r, c.g, c.b);
            }
            x += widths[i];
        }
        y += skip;
    }
}

void WebCanvas::DrawCaret(const DrawItem& item) {
    const float px = item.fontPixels > 0 ? item.fontPixels : item.size.y * 0.6f;
    const float w = Measure(item.text, px, true);
    float x = item.center.x + w / 2;
    if (item.align == TextAlign::Left) x = item.center.x - item.size.x / 2 + w;
    if (item.align == TextAlign::Right) x = item.center.x + item.size.x / 2;
    const float cw = std::max(2.f, px * 0.07f), ch = px * 1.05f;
    js_place(x + cw, item.center.y, 0, item.color.a);
    js_rect(-cw / 2, -ch / 2, cw, ch, item.color.r, item.color.g, item.color.b);
}

void WebCanvas::Evict() {
    constexpr std::size_t kKeep = 400;
    constexpr std::uint64_t kIdleFrames = 600;
    if (pictures_.size() <= kKeep) return;
    for (auto it = pictures_.begin(); it != pictures_.end();)
        if (it->second.used + kIdleFrames < frame_) {
            if (it->second.id) js_free(it->second.id);
            if (it->second.overlay) js_free(it->second.overlay);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
}

void WebCanvas::Draw(const DrawList& list, bool caretVisible) {
    ++frame_;
    js_clear(list.clear.r, list.clear.g, list.clear.b);
    hadCaret_ = false;
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawItem::Quad: DrawQuad(item); break;
            case DrawItem::Label: DrawLabel(item); break;
            case DrawItem::Caret:
                hadCaret_ = true;
                if (caretVisible) DrawCaret(item);
                break;
        }
    }
    Evict();
}

}  // namespace zel::web
