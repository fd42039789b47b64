// Turns the draw list into SDL_Renderer calls. Pictures are painted on first use at the
// window's scale and repainted larger when something is drawn bigger than they are.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/particles.h"

namespace zel::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::min(1.f, std::max(0.f, v)) * 255)); }

SDL_Texture* Upload(SDL_Renderer* r, const ArtImage& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(img.pixels.data()), img.width,
                                                        img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Text sizes are rounded to a few steps so a label that grows in a tween reuses textures.
int QuantizeFontPixels(float px) {
    if (px <= 24) return std::max(1, static_cast<int>(std::lround(px)));
    const float step = std::log(1.05f);
    return static_cast<int>(std::lround(std::exp(std::ceil(std::log(px) / step) * step)));
}

bool IsParticle(const DrawItem& item) {
    if (!item.source) return false;
    const ParticleSystem* ps = item.source->GetComponent<ParticleSystem>();
    return ps && ps->startFrame == item.sprite;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::string& assetDir, Log* log)
    : renderer_(renderer), log_(log), text_(std::make_unique<TextCache>(renderer, assetDir + "/fonts", log)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, a] : arts_) Release(a);
}

void SdlRenderer::Release(ArtTexture& a) {
    if (a.texture) SDL_DestroyTexture(a.texture);
    if (a.overlay) SDL_DestroyTexture(a.overlay);
    a = ArtTexture{};
}

void SdlRenderer::SetOutputSize(int w, int h) {
    const float ds = std::min(w / 1080.f, h / 1920.f);
    if (ds <= 0) return;
    if (std::fabs(ds - designScale_) > designScale_ * 0.1f)
        for (auto& [key, a] : arts_) Release(a);
    designScale_ = ds;
}

SdlRenderer::ArtTexture* SdlRenderer::Art(const std::string& key, float neededPixels) {
    ArtTexture& a = arts_[key];
    if (a.texture && (key == "flat" || neededPixels <= a.size * 1.25f)) return &a;
    ArtSpec spec;
    FindArtSpec(key, spec);
    const float base = spec.fit == ArtFit::Stretch ? spec.designSize : (spec.cornerDesign < 0 ? 70.f : spec.cornerDesign);
    const int cap = spec.fit == ArtFit::Stretch ? 1024 : 256;
    int want = static_cast<int>(std::lround(base * designScale_));
    if (a.texture) want = static_cast<int>(std::ceil(neededPixels * 1.1f));  // drawn bigger than painted
    want = std::min(cap, std::max({want, static_cast<int>(std::ceil(neededPixels)), 8}));
    Release(a);
    const ArtImage img = PaintArt(key, want);
    if (!img.valid()) return nullptr;
    a.spec = spec;
    a.fit = img.fit;
    a.size = want;
    a.tex = img.width;
    a.corner = img.corner;
    a.texture = Upload(renderer_, img);
    if (spec.hasOverlay) a.overlay = Upload(renderer_, PaintArt(key + "#overlay", want));
    return a.texture ? &a : nullptr;
}

void SdlRenderer::Copy(SDL_Texture* t, const DrawItem& item, Color tint) {
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
    const SDL_FRect dst{item.center.x - item.size.x / 2, item.center.y - item.size.y / 2, item.size.x, item.size.y};
    if (std::fabs(item.rotation) < 0.01f)
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::CopyNineSlice(SDL_Texture* t, const ArtTexture& a, const DrawItem& item, float radius, Color tint) {
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
    const float w = item.size.x, h = item.size.y;
    const float c = std::min({radius, w / 2, h / 2});
    const float x0 = item.center.x - w / 2, y0 = item.center.y - h / 2;
    // Whole pixels, so the nine pieces meet without seams.
    auto px = [](float v) { return std::round(v); };
    const float dx[4] = {px(x0), px(x0 + c), px(x0 + w - c), px(x0 + w)};
    const float dy[4] = {px(y0), px(y0 + c), px(y0 + h - c), px(y0 + h)};
    const int k = a.corner, T = a.tex;
    const int sx[4] = {0, k, T - k, T};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect src{sx[i], sx[j], sx[i + 1] - sx[i], sx[j + 1] - sx[j]};
            const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w < 1 || dst.h < 1) continue;
            SDL_RenderCopyF(renderer_, t, &src, &dst);
        }
}

void SdlRenderer::DrawQuad(const DrawItem& item) {
    if (item.size.x < 0.05f || item.size.y < 0.05f) return;
    std::string key = item.sprite ? item.sprite->art : "flat";
    ArtSpec spec;
    if (!FindArtSpec(key, spec)) {
        if (unknownArts_.insert(key).second && log_) log_->Error("renderer: no drawing for art \"" + key + "\"; drawn flat");
        key = "flat";
        FindArtSpec(key, spec);
    }
    DrawItem fitted;
    if (spec.keepAspect && std::fabs(item.size.x - item.size.y) > 0.5f) {
        fitted = item;
        fitted.size.x = fitted.size.y = std::min(item.size.x, item.size.y);
        return DrawQuad(fitted);
    }
    // A picture's own colour, tinted by the image's colour. Particles carry theirs already.
    Color tint = item.color;
    if (item.sprite && !IsParticle(item)) {
        const Color& s = item.sprite->color;
        tint = Color{s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a};
    }
    float radius = 0, needed = std::max(item.size.x, item.size.y);
    if (spec.fit == ArtFit::NineSlice) {
        const float half = std::min(item.size.x, item.size.y) / 2;
        radius = spec.cornerDesign < 0 ? half : std::min(half, spec.cornerDesign * designScale_);
        needed = radius;
    }
    ArtTexture* a = Art(key, needed);
    if (!a) return;
    if (a->fit == ArtFit::NineSlice && std::fabs(item.rotation) < 0.01f)
        CopyNineSlice(a->texture, *a, item, radius, tint);
    else
        Copy(a->texture, item, tint);
    if (a->overlay) Copy(a->overlay, item, Color{1, 1, 1, tint.a});
}

void SdlRenderer::DrawLabel(const DrawItem& item) {
    if (item.fontPixels < 1 || item.color.a <= 0) return;
    const int q = QuantizeFontPixels(item.fontPixels);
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
            Copy(e->texture, piece, tint);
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
    ArtTexture* a = Art("flat", 4);
    if (a) Copy(a->texture, bar, item.color);
}

void SdlRenderer::Draw(const DrawList& list, bool caretVisible) {
    SDL_SetRenderDrawColor(renderer_, Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255);
    SDL_RenderClear(renderer_);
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
}

}  // namespace zel::sdl
