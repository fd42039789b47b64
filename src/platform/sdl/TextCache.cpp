// Renders and caches label textures; parses the rich-text tags the game's labels use.
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cstdlib>

#include "engine/log.h"

namespace zel::sdl {

namespace {

bool ParseHexColor(const std::string& v, Color& out) {
    std::string h = v;
    if (!h.empty() && h[0] == '"') h = h.substr(1, h.size() >= 2 ? h.size() - 2 : 0);
    static const struct {
        const char* name;
        Color c;
    } names[] = {{"white", Color::Rgb(255, 255, 255)}, {"black", Color::Rgb(0, 0, 0)},     {"red", Color::Rgb(255, 0, 0)},
                 {"green", Color::Rgb(0, 128, 0)},     {"blue", Color::Rgb(0, 0, 255)},    {"yellow", Color::Rgb(255, 235, 4)},
                 {"orange", Color::Rgb(255, 165, 0)},  {"purple", Color::Rgb(128, 0, 128)}};
    for (auto& n : names)
        if (h == n.name) return out = n.c, true;
    if (h.empty() || h[0] != '#' || (h.size() != 7 && h.size() != 9)) return false;
    for (std::size_t i = 1; i < h.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(h[i]))) return false;
    const unsigned long v32 = std::strtoul(h.c_str() + 1, nullptr, 16);
    if (h.size() == 7)
        out = Color::Rgb(static_cast<int>(v32 >> 16 & 255), static_cast<int>(v32 >> 8 & 255), static_cast<int>(v32 & 255));
    else
        out = Color::Rgb(static_cast<int>(v32 >> 24 & 255), static_cast<int>(v32 >> 16 & 255),
                         static_cast<int>(v32 >> 8 & 255), static_cast<int>(v32 & 255));
    return true;
}

bool LooksLikeTag(const std::string& body) {
    if (body.empty()) return false;
    std::size_t i = body[0] == '/' ? 1 : 0;
    if (i >= body.size() || !std::isalpha(static_cast<unsigned char>(body[i]))) return false;
    for (; i < body.size() && body[i] != '='; ++i)
        if (!std::isalnum(static_cast<unsigned char>(body[i])) && body[i] != '-') return false;
    return true;
}

}  // namespace

std::vector<TextLine> ParseRichText(const std::string& text, bool bold) {
    std::vector<TextLine> lines(1);
    std::vector<Color> colors;
    int boldDepth = 0;
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        TextRun run;
        run.text = cur;
        run.bold = bold || boldDepth > 0;
        run.hasColor = !colors.empty();
        if (run.hasColor) run.color = colors.back();
        lines.back().push_back(run);
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\n') {
            flush();
            lines.emplace_back();
            continue;
        }
        if (ch == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string body = text.substr(i + 1, close - i - 1);
                if (LooksLikeTag(body)) {
                    flush();
                    if (body == "b") ++boldDepth;
                    else if (body == "/b") boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                    else if (body.rfind("color=", 0) == 0) {
                        Color c;
                        colors.push_back(ParseHexColor(body.substr(6), c) ? c : (colors.empty() ? Color{} : colors.back()));
                    } else if (body == "/color" && !colors.empty()) colors.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        cur += ch;
    }
    flush();
    return lines;
}

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontDir, Log* log, std::size_t capacity)
    : renderer_(renderer), log_(log), capacity_(capacity) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (log_) log_->Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    regular_ = TTF_OpenFont((fontDir + "/DejaVuSans.ttf").c_str(), 32);
    bold_ = TTF_OpenFont((fontDir + "/DejaVuSans-Bold.ttf").c_str(), 32);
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
