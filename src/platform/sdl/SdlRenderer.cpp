// Turns the draw list into SDL_Renderer calls. Pictures are painted at the size they are
// drawn (a frame's new ones in parallel), plain rectangles are filled, not copied.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/VirtualScreen.h"
#include "engine/richtext.h"

namespace zel::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::min(1.f, std::max(0.f, v)) * 255)); }

// Textures in the window's own layout (ARGB) with the tint painted in: SDL's software
// renderer then blends them with its fast copy instead of its per-pixel colour modulation.
SDL_Texture* Upload(SDL_Renderer* r, const ArtImage& img, Color tint) {
    std::vector<std::uint32_t> argb(img.pixels.size());
    const std::uint32_t tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t p = img.pixels[i];
        const std::uint32_t red = (p & 255) * tr / 255, green = (p >> 8 & 255) * tg / 255, blue = (p >> 16 & 255) * tb / 255;
        argb[i] = (p >> 24) << 24 | red << 16 | green << 8 | blue;
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// True when the square picture's middle (inside `corner` pixels from each edge) is one
// opaque colour; `argb` is that colour with the tint painted in, as Upload paints it.
bool SolidMiddle(const ArtImage& img, int corner, Color tint, std::uint32_t& argb) {
    const int w = img.width, h = img.height;
    if (corner <= 0 || 2 * corner >= w || 2 * corner >= h) return false;
    const std::uint32_t first = img.pixels[static_cast<std::size_t>(corner) * w + corner];
    if ((first >> 24) != 255) return false;
    for (int y = corner; y < h - corner; ++y)
        for (int x = corner; x < w - corner; ++x)
            if (img.pixels[static_cast<std::size_t>(y) * w + x] != first) return false;
    const std::uint32_t tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b);
    argb = 255u << 24 | ((first & 255) * tr / 255) << 16 | ((first >> 8 & 255) * tg / 255) << 8 |
           ((first >> 16 & 255) * tb / 255);
    return true;
}

// Text sizes are rounded to a few steps so a label that grows in a tween reuses textures.
int QuantizeFontPixels(float px) {
    if (px <= 24) return std::max(1, static_cast<int>(std::lround(px)));
    const float step = std::log(1.05f);
    return static_cast<int>(std::lround(std::exp(std::ceil(std::log(px) / step) * step)));
}

// Whether what was drawn in the window is still there at the next frame, so a frame may
// draw only what changed: SDL's software renderer draws into the window's own pixels, and
// Mesa's software OpenGL (llvmpipe, softpipe: a machine without a GPU) keeps its back
// buffer in memory and copies it to the window at each present. A GPU's back buffer may
// come back empty or stale after a present: there every frame is drawn whole.
bool KeepsPixels(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name == "software") return true;
    if (name != "opengl" && name != "opengles2") return false;
    // The renderer's context is current on this thread.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* what = getString ? getString(kGlRenderer) : nullptr;
    if (!what) return false;
    const std::string gl = reinterpret_cast<const char*>(what);
    return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const PicturePainter& painter, const std::string& assetDir, Log* log)
    : renderer_(renderer), painter_(painter), text_(std::make_unique<TextCache>(renderer, assetDir + "/fonts", log)),
      resolver_(painter, log) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    intoWindow_ = KeepsPixels(renderer_);
}

SdlRenderer::~SdlRenderer() { arts_.Clear(Free); }

void SdlRenderer::Free(ArtTexture& a) {
    if (a.texture) SDL_DestroyTexture(a.texture);
    if (a.overlay) SDL_DestroyTexture(a.overlay);
}

void SdlRenderer::SetOutputSize(int w, int h) {
    if (w != outW_ || h != outH_) {
        outW_ = w;
        outH_ = h;
        kept_ = false;
    }
    const float ds = VirtualScreen::ScaleOn(static_cast<float>(w), static_cast<float>(h));
    if (ds > 0) designScale_ = ds;
}

bool SdlRenderer::Resolve(const DrawItem& item, Need& out) {
    if (!resolver_.Resolve(item, designScale_, out.quad)) return false;
    out.baked.clear();
    if (out.quad.tint.a >= 0.999f && out.quad.art != "flat") out.baked = ArtResolver::ColouredName(out.quad.art, out.quad.tint);
    return true;
}

// The texture to draw `key` at `size` with: the exact one when there is one or the size
// held since the last frame (then it is painted, when allowed), else the nearest painted one.
SdlRenderer::ArtTexture* SdlRenderer::Pick(const std::string& key, int size, bool mayPaint) {
    const ArtKey want{key, size};
    wantedNow_.insert(want);
    if (ArtTexture* exact = arts_.Find(want)) return exact;
    const int bestSize = arts_.NearestSize(key, size);
    const bool stable = wantedLast_.count(want) > 0;
    const bool tooSmall = bestSize > 0 && bestSize * 1.25f < size;
    if (bestSize > 0 && !(mayPaint && (stable || tooSmall))) return arts_.Find({key, bestSize});
    return nullptr;
}

std::size_t SdlRenderer::FirstShown(const DrawList& list) const {
    for (std::size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& it = list.items[i];
        if (it.kind != DrawItem::Quad || (it.sprite && it.sprite->art != "flat") || std::fabs(it.rotation) >= 0.01f)
            continue;
        // The alpha DrawQuad fills it with.
        if (Byte(ArtResolver::Tint(it).a) != 255) continue;
        if (it.center.x - it.size.x / 2 <= 0 && it.center.y - it.size.y / 2 <= 0 &&
            it.center.x + it.size.x / 2 >= outW_ && it.center.y + it.size.y / 2 >= outH_)
            return i;
    }
    return 0;
}

bool SdlRenderer::PaintMissing(const DrawList& list) {
    // Everything this frame lacks is painted together, on all cores: opening a screen
    // then costs the slowest picture, not the sum of them.
    std::vector<ArtKey> missing;
    std::set<ArtKey> seen;
    for (std::size_t i = shownFrom_; i < list.items.size(); ++i) {
        const Need& n = needs_[i];
        if (!n.shows || n.quad.art == "flat") continue;
        const int size = n.quad.size;
        std::string name = n.quad.art;
        if (!n.baked.empty()) {
            // Painted in its colour once the colour holds; meanwhile the white one tinted.
            if (Pick(n.baked, size, true)) continue;
            const bool held = wantedLast_.count({n.baked, size}) > 0;
            if (held || !Pick(n.quad.art, size, false)) name = n.baked;
        }
        if (Pick(name, size, true) || !seen.insert({name, size}).second) continue;
        missing.push_back({name, size});
    }
    wantedNow_.clear();
    if (missing.empty()) return false;
    struct Job {
        ArtKey key;
        bool overlay;
        std::string name;  // the painter's name for it: the art, or its overlay
        Color tint;        // the colour its texture is uploaded in
        ArtImage img;
    };
    std::vector<Job> jobs;
    for (auto& k : missing) {
        ArtSpec spec;
        std::string art;
        Color tint;
        ArtResolver::SplitColouredName(k.first, art, tint);
        painter_.FindSpec(art, spec);
        jobs.push_back({k, false, art, tint, {}});
        if (spec.hasOverlay) jobs.push_back({k, true, art + "#overlay", Color{1, 1, 1, 1}, {}});
    }
    auto paint = [&](Job& job) { job.img = painter_.Paint(job.name, job.key.second); };
    // Pictures the painter keeps ready are taken here; the others are painted on threads,
    // biggest first, so the long ones start at once.
    std::vector<Job*> todo;
    for (Job& j : jobs) {
        if (painter_.Kept(j.name, j.key.second)) paint(j);
        else todo.push_back(&j);
    }
    std::sort(todo.begin(), todo.end(), [](const Job* a, const Job* b) { return a->key.second > b->key.second; });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < todo.size();) paint(*todo[i]);
    };
    const std::size_t helpers = todo.empty() ? 0
        : std::min<std::size_t>(todo.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (Job& j : jobs) {
        if (!j.img.valid()) continue;
        ArtTexture* kept = arts_.Find(j.key);
        ArtTexture& a = kept ? *kept : arts_.Add(j.key, ArtTexture{});
        SDL_Texture* t = Upload(renderer_, j.img, j.tint);
        if (!t) continue;
        if (j.overlay) {
            a.overlay = t;
            continue;
        }
        a.texture = t;
        a.fit = j.img.fit;
        a.tex = j.img.width;
        a.corner = j.img.corner;
        // Nine-slice corners meet the screen one to one; the stretched middles are even.
        if (a.fit == ArtFit::NineSlice) {
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
            a.solidMiddle = SolidMiddle(j.img, a.corner, j.tint, a.middle);
        }
    }
    arts_.EraseIf([](const ArtTexture& a) { return !a.texture; }, Free);
    return true;
}

void SdlRenderer::SetMods(SDL_Texture* t, Color tint) {
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
}

// While probing, a piece of the frame is noted (its pixels, and whether it lands on them
// one to one) instead of drawn.
bool SdlRenderer::Probe(const SDL_FRect& dst, bool exact) {
    if (!probe_) return false;
    const int pad = exact ? 0 : 2;
    const int l = static_cast<int>(std::floor(dst.x)) - pad, t = static_cast<int>(std::floor(dst.y)) - pad;
    const int r = static_cast<int>(std::ceil(dst.x + dst.w)) + pad, b = static_cast<int>(std::ceil(dst.y + dst.h)) + pad;
    probe_->push_back({SDL_Rect{l, t, r - l, b - t}, exact});
    return true;
}

SDL_FRect SdlRenderer::Turned(const SDL_FRect& box, float degrees) {
    const float rad = degrees * 3.14159265f / 180;
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    const float hx = (cs * box.w + sn * box.h) / 2, hy = (sn * box.w + cs * box.h) / 2;
    const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    return SDL_FRect{cx - hx, cy - hy, 2 * hx, 2 * hy};
}

void SdlRenderer::Copy(SDL_Texture* t, const DrawItem& item, Color tint, int texW, int texH) {
    SDL_FRect dst{item.center.x - item.size.x / 2, item.center.y - item.size.y / 2, item.size.x, item.size.y};
    if (std::fabs(item.rotation) >= 0.01f) {
        if (Probe(Turned(dst, item.rotation), false)) return;
        SetMods(t, tint);
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
        return;
    }
    // Drawn at its own size: whole pixels, so the copy is a plain blit.
    bool exact = false;
    if (texW > 0 && std::lround(item.size.x) == texW && std::lround(item.size.y) == texH) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        dst.w = static_cast<float>(texW);
        dst.h = static_cast<float>(texH);
        exact = true;
    }
    if (Probe(dst, exact)) return;
    SetMods(t, tint);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

void SdlRenderer::CopyNineSlice(const ArtTexture& a, const DrawItem& item, float radius, Color tint) {
    SDL_Texture* t = a.texture;
    SetMods(t, tint);
    const float w = item.size.x, h = item.size.y;
    // The corner as painted when it fits, so corners are copied one to one.
    float c = std::min({radius, w / 2, h / 2});
    if (std::fabs(c - a.corner) < 0.75f && a.corner * 2 <= std::round(w) && a.corner * 2 <= std::round(h)) c = a.corner;
    const float x0 = std::round(item.center.x - w / 2), y0 = std::round(item.center.y - h / 2);
    const float x3 = x0 + std::round(w), y3 = y0 + std::round(h);
    const float ci = std::round(c);
    // Whole pixels, so the nine pieces meet without seams.
    const float dx[4] = {x0, x0 + ci, x3 - ci, x3};
    const float dy[4] = {y0, y0 + ci, y3 - ci, y3};
    const int k = a.corner, T = a.tex;
    const int sx[4] = {0, k, T - k, T};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect src{sx[i], sx[j], sx[i + 1] - sx[i], sx[j + 1] - sx[j]};
            const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w < 1 || dst.h < 1) continue;
            if (i == 1 && j == 1 && a.solidMiddle) {
                FillMiddle(a.middle, tint, dst);
                continue;
            }
            if (Probe(dst, static_cast<float>(src.w) == dst.w && static_cast<float>(src.h) == dst.h)) continue;
            SDL_RenderCopyF(renderer_, t, &src, &dst);
        }
}

// The one-colour middle of a nine-slice, modulated as the texture copy would be.
void SdlRenderer::FillMiddle(std::uint32_t argb, Color tint, const SDL_FRect& dst) {
    const Uint8 r = static_cast<Uint8>((argb >> 16 & 255) * Byte(tint.r) / 255);
    const Uint8 g = static_cast<Uint8>((argb >> 8 & 255) * Byte(tint.g) / 255);
    const Uint8 b = static_cast<Uint8>((argb & 255) * Byte(tint.b) / 255);
    FillRect(r, g, b, Byte(tint.a), dst);
}

// An opaque fill is a plain write: blending it would only cost time.
void SdlRenderer::FillRect(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, const SDL_FRect& rect) {
    if (Probe(rect, true)) return;
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &rect);
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawFlat(const DrawItem& item, Color tint) {
    const Uint8 r = Byte(tint.r), g = Byte(tint.g), b = Byte(tint.b), al = Byte(tint.a);
    if (std::fabs(item.rotation) < 0.01f) {
        const SDL_FRect rect{item.center.x - item.size.x / 2, item.center.y - item.size.y / 2, item.size.x, item.size.y};
        FillRect(r, g, b, al, rect);
        return;
    }
    const float rad = item.rotation * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    const float hx = item.size.x / 2, hy = item.size.y / 2;
    SDL_Vertex v[4];
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i) {
        // Screen y points down: a positive angle turns counter-clockwise on screen.
        const float x = corners[i][0], y = corners[i][1];
        v[i].position = {item.center.x + x * cs + y * sn, item.center.y - x * sn + y * cs};
        v[i].color = {r, g, b, al};
        v[i].tex_coord = {0, 0};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const SDL_FRect box{item.center.x - item.size.x / 2, item.center.y - item.size.y / 2, item.size.x, item.size.y};
    if (Probe(Turned(box, item.rotation), false)) return;
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void SdlRenderer::DrawQuad(const Need& n) {
    if (!n.shows) return;
    const ArtQuad& q = n.quad;
    Color tint = q.tint;
    if (q.art == "flat") return DrawFlat(q.item, tint);
    ArtTexture* a = n.baked.empty() ? nullptr : Pick(n.baked, q.size, false);
    std::string name = n.baked;
    if (a) {
        tint = Color{1, 1, 1, 1};
    } else {
        a = Pick(q.art, q.size, false);
        name = q.art;
    }
    if (!a) return;
    // Pick gives the picture painted at this very size when there is one.
    const int exact = arts_.Has({name, q.size}) ? a->tex : 0;
    if (a->fit == ArtFit::NineSlice && std::fabs(q.item.rotation) < 0.01f)
        CopyNineSlice(*a, q.item, q.radius, tint);
    else
        Copy(a->texture, q.item, tint, exact, exact);
    if (a->overlay) Copy(a->overlay, q.item, Color{1, 1, 1, tint.a}, exact, exact);
}

int SdlRenderer::LabelPixels(const std::string& text, float px) {
    // A label that keeps its size gets its own; one growing in a tween uses size steps.
    // The first frame is the window's first picture, and stays on screen until something
    // changes: its labels are drawn at their own size.
    const int exact = std::max(1, static_cast<int>(std::lround(px)));
    const ArtKey key{text, exact};
    labelsNow_.insert(key);
    if (labelsLast_.count(key) || arts_.frame() == 1) return exact;
    return QuantizeFontPixels(px);
}

void SdlRenderer::DrawLabel(const DrawItem& item, int q) {
    if (q <= 0) return;
    const float scale = item.fontPixels / q;
    const std::vector<TextLine> lines = ParseRichText(item.text, item.bold);
    const float skip = text_->LineSkip(q, item.bold) * scale;
    const float rad = item.rotation * 3.14159265f / 180;
    const float cs = std::cos(rad), sn = std::sin(rad);
    float y = -skip * lines.size() / 2;
    for (const TextLine& line : lines) {
        float lineW = 0;
        std::vector<const TextCache::Entry*> entries;
        for (const TextRun& run : line) {
            entries.push_back(text_->Get(run.text, q, run.bold));
            if (entries.back()) lineW += entries.back()->width * scale;
        }
        float x = -lineW / 2;
        if (item.align == TextAlign::Left) x = -item.size.x / 2;
        if (item.align == TextAlign::Right) x = item.size.x / 2 - lineW;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const TextCache::Entry* e = entries[i];
            if (!e) continue;
            const float w = e->width * scale, h = e->height * scale;
            const float bx = x + w / 2, by = y + skip / 2;
            DrawItem piece = item;
            piece.center = {item.center.x + bx * cs + by * sn, item.center.y - bx * sn + by * cs};
            piece.size = {w, h};
            Color tint = item.color;
            if (line[i].hasColor) tint = Color{line[i].color.r, line[i].color.g, line[i].color.b, line[i].color.a * item.color.a};
            Copy(e->texture, piece, tint, e->width, e->height);
            x += w;
        }
        y += skip;
    }
}

void SdlRenderer::DrawCaret(const DrawItem& item) {
    const float px = item.fontPixels > 0 ? item.fontPixels : item.size.y * 0.6f;
    const int q = QuantizeFontPixels(px);
    const float w = text_->Width(item.text, q, true) * (px / q);
    float x = item.center.x + w / 2;
    if (item.align == TextAlign::Left) x = item.center.x - item.size.x / 2 + w;
    if (item.align == TextAlign::Right) x = item.center.x + item.size.x / 2;
    const float cw = std::max(2.f, px * 0.07f), ch = px * 1.05f;
    DrawItem bar = item;
    bar.center = {x + cw, item.center.y};
    bar.size = {cw, ch};
    bar.rotation = 0;
    DrawFlat(bar, item.color);
}

namespace {

// The pixels an item can touch: its box, turned, and a pixel or two of filtering.
void Grow(const DrawItem& item, float& x0, float& y0, float& x1, float& y1) {
    const float rad = item.rotation * 3.14159265f / 180;
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    const float hx = (cs * item.size.x + sn * item.size.y) / 2 + 2, hy = (sn * item.size.x + cs * item.size.y) / 2 + 2;
    x0 = std::min(x0, item.center.x - hx);
    y0 = std::min(y0, item.center.y - hy);
    x1 = std::max(x1, item.center.x + hx);
    y1 = std::max(y1, item.center.y + hy);
}

}  // namespace

bool SdlRenderer::Damage(const DrawList& list, bool caretVisible, SDL_Rect& out) const {
    if (!kept_ || !(list.clear == last_.clear) || list.items.size() != last_.items.size() ||
        shownFrom_ != lastShownFrom_)
        return false;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = shownFrom_; i < list.items.size(); ++i) {
        const DrawItem& was = last_.items[i];
        const DrawItem& now = list.items[i];
        bool same = SameDrawItem(was, now) && labelPixels_[i] == lastLabelPixels_[i];
        if (now.kind == DrawItem::Caret && caretVisible != lastCaretVisible_) same = false;
        if (same) continue;
        // Labels and the caret reach past their boxes: those frames are drawn whole.
        if (was.kind != DrawItem::Quad || now.kind != DrawItem::Quad) return false;
        Grow(was, x0, y0, x1, y1);
        Grow(now, x0, y0, x1, y1);
    }
    out = SDL_Rect{0, 0, 0, 0};
    if (x1 < x0) return true;  // nothing changed
    const int l = std::max(0, static_cast<int>(std::floor(x0))), t = std::max(0, static_cast<int>(std::floor(y0)));
    const int r = std::min(outW_, static_cast<int>(std::ceil(x1))), b = std::min(outH_, static_cast<int>(std::ceil(y1)));
    if (r <= l || b <= t) return true;
    // Most of the window changed: drawing it whole costs the same.
    if (static_cast<double>(r - l) * (b - t) > 0.4 * outW_ * outH_) return false;
    out = SDL_Rect{l, t, r - l, b - t};
    return true;
}

void SdlRenderer::DrawItems(const DrawList& list, bool caretVisible) {
    for (std::size_t i = shownFrom_; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        switch (item.kind) {
            case DrawItem::Quad: DrawQuad(needs_[i]); break;
            case DrawItem::Label: DrawLabel(item, labelPixels_[i]); break;
            case DrawItem::Caret:
                if (caretVisible) DrawCaret(item);
                break;
        }
    }
}

// A stretched or turned copy cut by the damage's edge would not give the pixels the whole
// copy gives (SDL rounds the cut copy's source anew): the damage grows over every such
// copy it touches. False when the frame is better drawn whole.
bool SdlRenderer::Settle(const DrawList& list, bool caretVisible, SDL_Rect& damage) {
    std::vector<Piece> pieces;
    probe_ = &pieces;
    DrawItems(list, caretVisible);
    probe_ = nullptr;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Piece& p : pieces) {
            SDL_Rect both;
            if (p.exact || !SDL_IntersectRect(&p.rect, &damage, &both)) continue;
            if (both.w == p.rect.w && both.h == p.rect.h) continue;  // inside already
            SDL_UnionRect(&damage, &p.rect, &damage);
            grew = true;
        }
    }
    const SDL_Rect screen{0, 0, outW_, outH_};
    SDL_IntersectRect(&damage, &screen, &damage);
    return static_cast<double>(damage.w) * damage.h <= 0.4 * outW_ * outH_;
}

void SdlRenderer::Draw(const DrawList& list, bool caretVisible) {
    arts_.NextFrame();
    shownFrom_ = FirstShown(list);
    text_->SetLanguage(list.language);
    needs_.resize(list.items.size());
    for (std::size_t i = shownFrom_; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        needs_[i].shows = item.kind == DrawItem::Quad && Resolve(item, needs_[i]);
    }
    const bool painted = PaintMissing(list);
    hadCaret_ = false;
    labelPixels_.assign(list.items.size(), 0);
    for (std::size_t i = shownFrom_; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (item.kind == DrawItem::Caret) hadCaret_ = true;
        if (item.kind == DrawItem::Label && item.fontPixels >= 1 && item.color.a > 0)
            labelPixels_[i] = LabelPixels(item.text, item.fontPixels);
    }
    SDL_Rect damage{};
    bool partial = !painted && Damage(list, caretVisible, damage);
    if (partial && damage.w > 0) partial = Settle(list, caretVisible, damage);
    const bool draw = !partial || damage.w > 0;
    if (draw) {
        if (partial) {
            SDL_RenderSetClipRect(renderer_, &damage);
            const SDL_FRect all{static_cast<float>(damage.x), static_cast<float>(damage.y), static_cast<float>(damage.w),
                                static_cast<float>(damage.h)};
            FillRect(Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255, all);
        } else {
            SDL_SetRenderDrawColor(renderer_, Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255);
            SDL_RenderClear(renderer_);
        }
        DrawItems(list, caretVisible);
        if (partial) SDL_RenderSetClipRect(renderer_, nullptr);
        // What this frame drew decides which sizes have held (see Pick).
        wantedLast_.swap(wantedNow_);
        wantedNow_.clear();
    }
    labelsLast_.swap(labelsNow_);
    labelsNow_.clear();
    last_.clear = list.clear;
    last_.items = list.items;
    lastLabelPixels_.swap(labelPixels_);
    lastCaretVisible_ = caretVisible;
    lastShownFrom_ = shownFrom_;
    kept_ = intoWindow_;
    arts_.Evict(Free);
}

}  // namespace zel::sdl
