// Renders the game's labels with SDL2_ttf and keeps the textures in a least-recently-used cache.
#include "platform/sdl/TextCache.h"

#include "engine/files.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/TextMetrics.h"
#include "engine/log.h"

namespace zel::sdl {

namespace {
// A font file of the game is a few hundred kilobytes.
constexpr std::size_t kMaxFontBytes = 64u << 20;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontDir, Log* log, std::size_t capacity)
    : renderer_(renderer), log_(log), capacity_(capacity) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (log_) log_->Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    // SDL_ttf would read a pipe or a device in a font's place for ever.
    auto open = [this](const std::string& path) -> TTF_Font* {
        if (const std::string why = CheckInputFile(path, kMaxFontBytes); !why.empty()) {
            if (log_) log_->Error("text: the font " + path + " " + why);
            return nullptr;
        }
        return TTF_OpenFont(path.c_str(), 32);
    };
    regular_ = open(fontDir + "/DejaVuSans.ttf");
    bold_ = open(fontDir + "/DejaVuSans-Bold.ttf");
    regularSize_ = boldSize_ = 32;
    if ((!regular_ || !bold_) && log_)
        log_->Error("text: cannot open the fonts in " + fontDir + ": " + TTF_GetError());
    // Either weight stands in for a missing other one.
    if (!regular_) regular_ = bold_, regularSize_ = boldSize_;
    if (!bold_) bold_ = regular_, boldSize_ = regularSize_;
}

TextCache::~TextCache() {
    for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.entry.texture);
    CloseCjk();
    if (bold_ && bold_ != regular_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
}

TTF_Font* TextCache::Font(int pixels, bool bold) {
    TTF_Font* f = bold ? bold_ : regular_;
    if (!f) return nullptr;
    int& size = bold ? boldSize_ : regularSize_;
    if (size != pixels) {
        TTF_SetFontSize(f, pixels);
        size = pixels;
        // A shared handle has one size, so both records move. Otherwise, after bold at 20, a
        // regular request for a recorded 32 would skip the resize and come out at 20.
        if (bold_ == regular_) regularSize_ = boldSize_ = pixels;
    }
    return f;
}

namespace {

// Debian's fonts-noto-cjk, or the file ZELLORA_CJK_FONT names (its bold twin beside it).
std::string CjkFontPath(bool bold) {
    if (const char* env = std::getenv("ZELLORA_CJK_FONT"); env && *env) {
        std::string p = env;
        const std::size_t at = p.find("Regular");
        if (bold && at != std::string::npos) p.replace(at, 7, "Bold");
        return p;
    }
    return bold ? "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
                : "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}

}  // namespace

void TextCache::SetLanguage(const std::string& language) {
    const int face = language == "ko" ? 1 : language == "zh_CN" ? 2 : 0;
    if (face == cjkFace_) return;
    cjkFace_ = face;
    if (!cjkOpened()) return;
    CloseCjk();
    // Textures drawn with the other face go; the DejaVu-only ones could stay, but a
    // language change redraws every label anyway.
    for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.entry.texture);
    entries_.clear();
    order_.clear();
}

void TextCache::CloseCjk() {
    if (cjkBold_) TTF_CloseFont(cjkBold_);
    if (cjkRegular_) TTF_CloseFont(cjkRegular_);
    cjkRegular_ = cjkBold_ = nullptr;
    cjkRegularSize_ = cjkBoldSize_ = 0;
}

TTF_Font* TextCache::CjkFont(int pixels, bool bold) {
    if (cjkMissing_) return nullptr;
    // Each weight is opened when a label first needs it: most labels are bold.
    TTF_Font*& f = bold ? cjkBold_ : cjkRegular_;
    int& size = bold ? cjkBoldSize_ : cjkRegularSize_;
    if (!f) {
        f = TTF_OpenFontIndex(CjkFontPath(bold).c_str(), pixels, cjkFace_);
        if (!f) f = TTF_OpenFontIndex(CjkFontPath(!bold).c_str(), pixels, cjkFace_);  // either weight will do
        if (!f) {
            cjkMissing_ = true;
            if (log_)
                log_->Error("text: no Noto Sans CJK at " + CjkFontPath(false) +
                            " (install fonts-noto-cjk); Japanese, Chinese and Korean show as boxes");
            return nullptr;
        }
        size = pixels;
    }
    if (size != pixels) {
        TTF_SetFontSize(f, pixels);
        size = pixels;
    }
    return f;
}

// The text cut where the font changes; characters no font has are one box each (the
// draw list has boxed them already, but a typed name reaches the caret unboxed).
std::vector<TextCache::Run> TextCache::Runs(const std::string& text) const {
    std::vector<Run> runs;
    bool plain = true;
    for (unsigned char ch : text) plain = plain && ch < 0x80;
    if (plain) return {Run{text, false}};
    for (char32_t c : DecodeUtf8(text)) {
        GlyphFont font = FontFor(c);
        if (font == GlyphFont::Cjk && cjkMissing_) font = GlyphFont::None;
        if (font == GlyphFont::None) c = kMissingGlyph, font = GlyphFont::Game;
        const bool cjk = font == GlyphFont::Cjk;
        if (runs.empty() || runs.back().cjk != cjk) runs.push_back(Run{{}, cjk});
        runs.back().text += EncodeUtf8(std::u32string(1, c));
    }
    return runs;
}

SDL_Surface* TextCache::Render(const std::string& text, int pixels, bool bold) {
    std::vector<Run> runs = Runs(text);
    if (runs.size() == 1 && !runs[0].cjk) {
        TTF_Font* f = Font(pixels, bold);
        return f ? TTF_RenderUTF8_Blended(f, runs[0].text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    }
    // Each run in its own font, set side by side on one baseline.
    std::vector<SDL_Surface*> parts;
    std::vector<int> ascents;
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : runs) {
        TTF_Font* f = run.cjk ? CjkFont(pixels, bold) : Font(pixels, bold);
        std::string shown = run.text;
        if (!f) {  // the CJK font is missing after all: boxes, in the game's font
            f = Font(pixels, bold);
            shown.clear();
            for (std::size_t i = 0; i < DecodeUtf8(run.text).size(); ++i) shown += "□";
        }
        SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, shown.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (!s) continue;
        parts.push_back(s);
        ascents.push_back(TTF_FontAscent(f));
        width += s->w;
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::max(descent, s->h - TTF_FontAscent(f));
    }
    if (parts.empty()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (out) {
            SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - ascents[i], parts[i]->w, parts[i]->h};
            SDL_BlitSurface(parts[i], nullptr, out, &at);
        }
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
    }
    return out;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixels, bool bold) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixels);
    key += bold ? 'b' : 'r';
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second.pos);
        return &it->second.entry;
    }
    TTF_Font* f = Font(pixels, bold);
    if (!f || text.empty()) return nullptr;
    SDL_Surface* s = Render(text, pixels, bold);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Entry e{t, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    order_.push_front(key);
    auto& slot = entries_[key];
    slot.entry = e;
    slot.pos = order_.begin();
    Evict();
    return &slot.entry;
}

void TextCache::Evict() {
    while (entries_.size() > capacity_) {
        auto it = entries_.find(order_.back());
        SDL_DestroyTexture(it->second.entry.texture);
        entries_.erase(it);
        order_.pop_back();
    }
}

int TextCache::Width(const std::string& text, int pixels, bool bold) {
    int total = 0;
    for (const Run& run : Runs(text)) {
        TTF_Font* f = run.cjk ? CjkFont(pixels, bold) : Font(pixels, bold);
        int w = 0, h = 0;
        if (f && !run.text.empty() && TTF_SizeUTF8(f, run.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

int TextCache::LineSkip(int pixels, bool bold) {
    TTF_Font* f = Font(pixels, bold);
    return f ? TTF_FontLineSkip(f) : pixels;
}

}  // namespace zel::sdl
