// Canvas 2D drawing through small JavaScript helpers: pictures are uploaded once per
// colour and size as canvases, copied (nine pieces for rounded panels), rectangles filled,
// labels drawn with fillText in the fonts the page loaded (ZelloraSans, regular and bold,
// then Noto Sans CJK's subsets: Module.zelFamilies in index.html).
#include "platform/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/VirtualScreen.h"
#include "engine/richtext.h"

namespace zel::web {

namespace {

// clang-format off
EM_JS(void, js_fit, (), {
    const c = Module.canvas;
    if (!Module.zelCtx) {
        Module.zelCtx = c.getContext('2d');
        Module.zelPics = {};
        Module.zelTexts = {};
        Module.zelColors = {};
        // The canvas is measured again only when the page's size may have changed.
        Module.zelResized = true;
        const resized = function () { Module.zelResized = true; };
        window.addEventListener('resize', resized);
        window.addEventListener('orientationchange', resized);
        if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
    }
    if (!Module.zelResized) return;
    Module.zelResized = false;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(c.clientWidth * dpr)), h = Math.max(1, Math.round(c.clientHeight * dpr));
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    // Where the canvas starts on the page (it keeps out of a notch's safe-area inset).
    const r = c.getBoundingClientRect();
    Module.zelLeft = r.left, Module.zelTop = r.top;
    if (w <= 1 || h <= 1) Module.zelResized = true;  // not laid out yet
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
// A label's text, kept on the page under a number so frames pass only the number.
EM_JS(void, js_text_keep, (int id, const char* text), { Module.zelTexts[id] = UTF8ToString(text); });
EM_JS(void, js_texts_forget, (), { Module.zelTexts = {}; });
EM_JS(float, js_measure, (const char* text, float px, int bold), {
    const c = Module.zelCtx;
    c.font = (bold ? "bold " : "") + px + 'px ' + Module.zelFamilies;
    Module.zelFont = "";
    return c.measureText(UTF8ToString(text)).width;
});
// Runs a frame's drawing commands (see WebCanvas::Draw for their layout) in one call. The
// canvas state is set only when it changes, and colour strings are made once per colour.
EM_JS(void, js_run, (const float* commands, int count), {
    const x = Module.zelCtx, f = HEAPF32, colors = Module.zelColors, pics = Module.zelPics, texts = Module.zelTexts;
    const color = function (v) {
        let s = colors[v];
        if (s === undefined) s = colors[v] = '#' + (0x1000000 + v).toString(16).slice(1);
        return s;
    };
    let fill = -1, font = Module.zelFont || "", clipped = false;
    x.textBaseline = 'middle';
    x.textAlign = 'left';
    for (let i = commands >> 2, end = i + count; i < end;) {
        switch (f[i]) {
            case 0:  // clear: rgb
                x.setTransform(1, 0, 0, 1, 0, 0);
                x.globalAlpha = 1;
                x.fillStyle = color(f[i + 1]); fill = f[i + 1];
                x.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
                i += 2; break;
            case 1: {  // place: centre x, y, degrees, alpha
                const a = -f[i + 3] * Math.PI / 180;
                if (a === 0) x.setTransform(1, 0, 0, 1, f[i + 1], f[i + 2]);
                else { const c = Math.cos(a), s = Math.sin(a); x.setTransform(c, s, -s, c, f[i + 1], f[i + 2]); }
                x.globalAlpha = f[i + 4];
                i += 5; break;
            }
            case 2:  // rect: x, y, w, h, rgb
                if (fill !== f[i + 5]) { x.fillStyle = color(f[i + 5]); fill = f[i + 5]; }
                x.fillRect(f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
                i += 6; break;
            case 3: {  // image: picture, source x, y, w, h, destination x, y, w, h
                const pic = pics[f[i + 1]];
                if (pic) x.drawImage(pic, f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6], f[i + 7], f[i + 8], f[i + 9]);
                i += 10; break;
            }
            case 4: {  // text: kept text, x, y, pixels, bold, rgb
                const want = (f[i + 5] ? 'bold ' : "") + f[i + 4] + 'px ' + Module.zelFamilies;
                if (want !== font) { x.font = want; font = want; }
                if (fill !== f[i + 6]) { x.fillStyle = color(f[i + 6]); fill = f[i + 6]; }
                x.fillText(texts[f[i + 1]], f[i + 2], f[i + 3]);
                i += 7; break;
            }
            case 5: {  // clip: count, then count rectangles x, y, w, h in canvas pixels
                x.save();
                clipped = true;
                x.setTransform(1, 0, 0, 1, 0, 0);
                x.beginPath();
                for (let k = 0; k < f[i + 1]; ++k) x.rect(f[i + 2 + 4 * k], f[i + 3 + 4 * k], f[i + 4 + 4 * k], f[i + 5 + 4 * k]);
                x.clip();
                i += 2 + 4 * f[i + 1]; break;
            }
            default: i = end; break;
        }
    }
    if (clipped) { x.restore(); font = ""; }
    Module.zelFont = font;
});
// clang-format on

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::min(1.f, std::max(0.f, v)) * 255)); }

// A colour as the page's command takes it: 0xrrggbb (exact in a float).
float Rgb(float r, float g, float b) { return static_cast<float>(Byte(r) << 16 | Byte(g) << 8 | Byte(b)); }

enum Op { kClear = 0, kPlace = 1, kRect = 2, kImage = 3, kText = 4, kClip = 5 };

// At most this many separate rectangles are redrawn; more become their bounding box.
constexpr std::size_t kMaxDirty = 8;

bool Overlaps(const WebCanvas::Box& a, const WebCanvas::Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The image with the tint's colour painted in (its alpha is drawn as the copy's alpha).
std::vector<std::uint8_t> Tinted(const ArtImage& img, Color tint) {
    std::vector<std::uint8_t> out(img.pixels.size() * 4);
    const unsigned tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        // Red sits in the lowest byte of a pixel and alpha in the highest. Each colour byte is
        // scaled by the tint in whole numbers: 200 under a tint of 128 gives 25600 / 255, cut to
        // 100.
        const std::uint32_t p = img.pixels[i];
        out[i * 4] = static_cast<std::uint8_t>((p & 255) * tr / 255);
        out[i * 4 + 1] = static_cast<std::uint8_t>((p >> 8 & 255) * tg / 255);
        out[i * 4 + 2] = static_cast<std::uint8_t>((p >> 16 & 255) * tb / 255);
        out[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    return out;
}

}  // namespace

WebCanvas::~WebCanvas() { pictures_.Clear(Free); }

void WebCanvas::Free(Picture& p) {
    if (p.id) js_free(p.id);
    if (p.overlay) js_free(p.overlay);
}

bool WebCanvas::FitToPage() {
    js_fit();
    const int w = js_width(), h = js_height();
    const bool changed = w != width_ || h != height_;
    width_ = w, height_ = h;
    const float ds = VirtualScreen::ScaleOn(static_cast<float>(w), static_cast<float>(h));
    if (ds > 0) designScale_ = ds;
    return changed;
}

const WebCanvas::Picture* WebCanvas::Get(const std::string& art, Color tint, int size) {
    const Key key{ArtResolver::ColouredName(art, tint), size};
    if (const Picture* kept = pictures_.Find(key)) return kept->id ? kept : nullptr;
    if (!pictures_.HasName(key.first)) AheadOfNewColour(art, tint, size);
    // Kept even when it cannot be painted, so it is not asked for again every frame.
    Picture& p = pictures_.Add(key, Picture{});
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

// Sizes a kind of picture is held at: drawn at them, in some colour, for a good while.
void WebCanvas::AheadOfNewColour(const std::string& art, Color tint, int size) {
    constexpr std::uint64_t kHeldFrames = 30;
    const std::string prefix = art + "|";
    std::vector<int> sizes;
    pictures_.ForEach([&](const Key& key, const Picture&, std::uint64_t frames) {
        if (key.second != size && frames >= kHeldFrames && key.first.compare(0, prefix.size(), prefix) == 0 &&
            std::find(sizes.begin(), sizes.end(), key.second) == sizes.end())
            sizes.push_back(key.second);
    });
    for (int s : sizes) ahead_.push_back({art, tint, s});
}

// The clock is read between pictures, not during one, so the last painting may run past the
// deadline. What is left stays queued for the next call.
void WebCanvas::PaintAhead(double deadline) {
    while (!ahead_.empty() && emscripten_get_now() < deadline) {
        // The entry is copied and taken off before Get runs, because Get may queue more and so
        // move the vector's contents.
        const Ahead a = ahead_.back();
        ahead_.pop_back();
        Get(a.art, a.tint, a.size);
    }
}

bool WebCanvas::Prepare(const DrawList& list, double deadline) {
    ArtQuad q;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Quad || !resolver_.Resolve(item, designScale_, q) || q.art == "flat") continue;
        if (pictures_.Has({ArtResolver::ColouredName(q.art, q.tint), q.size})) continue;
        if (emscripten_get_now() >= deadline) return false;
        Get(q.art, q.tint, q.size);
    }
    return true;
}

void WebCanvas::DrawQuad(const DrawItem& in) {
    ArtQuad q;
    if (!resolver_.Resolve(in, designScale_, q)) return;
    const DrawItem& item = q.item;
    const std::string& art = q.art;
    const Color tint = q.tint;
    const float radius = q.radius;
    const int size = q.size;
    Place(item.center.x, item.center.y, item.rotation, std::min(1.f, tint.a));
    const float w = item.size.x, h = item.size.y;
    if (art == "flat") {
        Put({kRect, -w / 2, -h / 2, w, h, Rgb(tint.r, tint.g, tint.b)});
        return;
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
                Image(p->id, sx[i], sx[j], sx[i + 1] - sx[i], sx[j + 1] - sx[j], dx[i], dy[j], dx[i + 1] - dx[i],
                      dy[j + 1] - dy[j]);
            }
    } else {
        Image(p->id, 0, 0, p->tex, p->tex, -w / 2, -h / 2, w, h);
    }
    if (p->overlay) Image(p->overlay, 0, 0, p->tex, p->tex, -w / 2, -h / 2, w, h);
}

void WebCanvas::Put(std::initializer_list<float> command) { commands_.insert(commands_.end(), command); }

void WebCanvas::Place(float cx, float cy, float degrees, float alpha) { Put({kPlace, cx, cy, degrees, alpha}); }

void WebCanvas::Image(int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh) {
    Put({kImage, static_cast<float>(id), sx, sy, sw, sh, dx, dy, dw, dh});
}

float WebCanvas::TextId(const std::string& text) {
    auto it = textIds_.find(text);
    if (it != textIds_.end()) return static_cast<float>(it->second);
    // Numbers come from the table's size, which works because texts are never removed singly: Draw
    // empties this table and the page's together.
    const int id = static_cast<int>(textIds_.size()) + 1;
    textIds_.emplace(text, id);
    js_text_keep(id, text.c_str());
    return static_cast<float>(id);
}

// The result is a reference into lines_, good only until a later call empties the cache. DrawLabel
// asks once per label, and Measure leaves this cache alone.
const std::vector<TextLine>& WebCanvas::Lines(const std::string& text, bool bold) {
    const std::string key = (bold ? "b|" : "r|") + text;
    auto it = lines_.find(key);
    if (it != lines_.end()) return it->second;
    if (lines_.size() > 2000) lines_.clear();
    return lines_[key] = ParseRichText(text, bold);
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
    const std::vector<TextLine>& lines = Lines(item.text, item.bold);
    const float skip = px * 1.164f;  // DejaVu Sans' line height
    // Text is drawn by its middle, so this is the centre of the first line. Three lines with a
    // skip of 20 sit at -20, 0 and 20.
    float y = -skip * lines.size() / 2 + skip / 2;
    for (const TextLine& line : lines) {
        float lineW = 0;
        std::vector<float> widths;
        // The line's full width must be known before its first run can be placed, so the runs are
        // measured first and their widths kept for the drawing pass.
        for (const TextRun& run : line) lineW += widths.emplace_back(Measure(run.text, px, run.bold));
        float x = -lineW / 2;
        if (item.align == TextAlign::Left) x = -item.size.x / 2;
        if (item.align == TextAlign::Right) x = item.size.x / 2 - lineW;
        for (std::size_t i = 0; i < line.size(); ++i) {
            Color c = item.color;
            if (line[i].hasColor) c = Color{line[i].color.r, line[i].color.g, line[i].color.b, line[i].color.a * item.color.a};
            if (c.a > 0 && !line[i].text.empty()) {
                // Placed again for each run because a run's own colour may bring another alpha.
                Place(item.center.x, item.center.y, item.rotation, std::min(1.f, c.a));
                Put({kText, TextId(line[i].text), x, y, px, line[i].bold ? 1.f : 0.f, Rgb(c.r, c.g, c.b)});
            }
            // The pen moves on even for a run that was not drawn, so clear text still takes up its
            // room.
            x += widths[i];
        }
        y += skip;
    }
}

void WebCanvas::DrawCaret(const DrawItem& item) {
    const float px = item.fontPixels > 0 ? item.fontPixels : item.size.y * 0.6f;
    const float w = Measure(item.text, px, true);
    // The caret stands where the text ends: half its width past the centre when centred, its full
    // width from the left edge, or at the right edge itself.
    float x = item.center.x + w / 2;
    if (item.align == TextAlign::Left) x = item.center.x - item.size.x / 2 + w;
    if (item.align == TextAlign::Right) x = item.center.x + item.size.x / 2;
    // At 40 pixels the bar is 2.8 wide and 42 high; small text still gets 2 pixels of width.
    const float cw = std::max(2.f, px * 0.07f), ch = px * 1.05f;
    Place(x + cw, item.center.y, 0, item.color.a);
    Put({kRect, -cw / 2, -ch / 2, cw, ch, Rgb(item.color.r, item.color.g, item.color.b)});
}

WebCanvas::Box WebCanvas::Bounds(const DrawItem& item) {
    float hw = item.size.x / 2, hh = item.size.y / 2;
    if (item.kind != DrawItem::Quad) {
        // A label's text may run past its box (left or right aligned from its edge).
        const float px = item.fontPixels > 0 ? item.fontPixels : item.size.y * 0.6f;
        float widest = 0;
        std::size_t lines = 1;
        if (item.kind == DrawItem::Label && px >= 1) {
            const std::vector<TextLine>& parsed = Lines(item.text, item.bold);
            lines = std::max<std::size_t>(1, parsed.size());
            for (const TextLine& line : parsed) {
                float w = 0;
                for (const TextRun& run : line) w += Measure(run.text, px, run.bold);
                widest = std::max(widest, w);
            }
        } else {
            widest = Measure(item.text, px, true) + px * 0.2f;
        }
        hw += widest;
        hh = std::max(hh, px * 1.164f * lines / 2) + px * 0.35f;
    }
    if (item.rotation != 0) hw = hh = std::hypot(hw, hh);
    constexpr float kEdge = 3;  // smoothed edges reach a pixel or two past the box
    return {std::floor(item.center.x - hw - kEdge), std::floor(item.center.y - hh - kEdge),
            std::ceil(item.center.x + hw + kEdge), std::ceil(item.center.y + hh + kEdge)};
}

// The parts of the canvas where `list` differs from the frame on it: the places of the
// items that changed, were added or went, before and after. False when it is simpler to
// draw all of it.
bool WebCanvas::ChangedParts(const DrawList& list, bool caretVisible, std::vector<Box>& dirty) {
    dirty.clear();
    if (full_ || shownW_ != width_ || shownH_ != height_ || !(shown_.clear == list.clear)) return false;
    const std::vector<DrawItem>& a = shown_.items;
    const std::vector<DrawItem>& b = list.items;
    // Items are matched from both ends, so one added or taken away in the middle leaves the rest matched.
    std::size_t head = 0, tail = 0;
    const auto same = [&](const DrawItem& x, const DrawItem& y) {
        return SameDrawItem(x, y) && !(x.kind == DrawItem::Caret && caretVisible != shownCaret_);
    };
    while (head < a.size() && head < b.size() && same(a[head], b[head])) ++head;
    while (tail + head < a.size() && tail + head < b.size() && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
    std::vector<Box> boxes;
    for (std::size_t i = head; i + tail < a.size(); ++i) boxes.push_back(Bounds(a[i]));
    for (std::size_t i = head; i + tail < b.size(); ++i) boxes.push_back(Bounds(b[i]));
    // Within the matched ends an item may still differ from its match.
    if (a.size() == b.size())
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((i < head || i + tail >= a.size()) && !same(a[i], b[i])) boxes.push_back(Bounds(a[i])), boxes.push_back(Bounds(b[i]));
    const Box screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    double area = 0;
    for (Box& box : boxes) {
        box = {std::max(box.x0, screen.x0), std::max(box.y0, screen.y0), std::min(box.x1, screen.x1), std::min(box.y1, screen.y1)};
        if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;
        bool merged = false;
        for (Box& d : dirty)
            if (Overlaps(d, box)) {
                d = {std::min(d.x0, box.x0), std::min(d.y0, box.y0), std::max(d.x1, box.x1), std::max(d.y1, box.y1)};
                merged = true;
                break;
            }
        if (!merged) dirty.push_back(box);
    }
    if (dirty.size() > kMaxDirty) {
        Box all = dirty.front();
        for (const Box& d : dirty) all = {std::min(all.x0, d.x0), std::min(all.y0, d.y0), std::max(all.x1, d.x1), std::max(all.y1, d.y1)};
        dirty.assign(1, all);
    }
    for (const Box& d : dirty) area += (d.x1 - d.x0) * (d.y1 - d.y0);
    // Past half of the screen a clipped redraw saves little.
    return area <= 0.5 * width_ * height_;
}

void WebCanvas::Draw(const DrawList& list, bool caretVisible) {
    pictures_.NextFrame();
    commands_.clear();
    // A long game shows many scores: the kept texts start over now and then.
    if (textIds_.size() > 2000) textIds_.clear(), js_texts_forget();
    // Only the parts that changed are drawn again (a dragged piece moves over a still board):
    // the canvas keeps the rest of the last frame.
    const bool parts = ChangedParts(list, caretVisible, dirty_);
    if (parts) {
        Put({kClip, static_cast<float>(dirty_.size())});
        for (const Box& d : dirty_) Put({d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0});
    }
    Put({kClear, Rgb(list.clear.r, list.clear.g, list.clear.b)});
    hadCaret_ = false;
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Caret) hadCaret_ = true;
        if (parts) {
            const Box box = Bounds(item);
            bool seen = false;
            for (const Box& d : dirty_) seen = seen || Overlaps(d, box);
            if (!seen) continue;
        }
        switch (item.kind) {
            case DrawItem::Quad: DrawQuad(item); break;
            case DrawItem::Label: DrawLabel(item); break;
            case DrawItem::Caret:
                if (caretVisible) DrawCaret(item);
                break;
        }
    }
    js_run(commands_.data(), static_cast<int>(commands_.size()));
    shown_.clear = list.clear;
    shown_.items = list.items;
    shownW_ = width_, shownH_ = height_, shownCaret_ = caretVisible;
    full_ = false;
    pictures_.Evict(Free);
}

}  // namespace zel::web
