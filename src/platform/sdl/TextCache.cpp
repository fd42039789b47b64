// Renders the game's labels with SDL2_ttf and keeps the textures in a least-recently-used cache.
#include "platform/sdl/TextCache.h"

#include "engine/files.h"

#include <SDL.h>
#include <SDL_ttf.h>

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
        if (bold_ == regular_) regularSize_ = boldSize_ = pixels;
    }
    return f;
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
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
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
    TTF_Font* f = Font(pixels, bold);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextCache::LineSkip(int pixels, bool bold) {
    TTF_Font* f = Font(pixels, bold);
    return f ? TTF_FontLineSkip(f) : pixels;
}

}  // namespace zel::sdl
