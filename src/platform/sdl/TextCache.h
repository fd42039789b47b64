// Labels as textures: the bundled DejaVu fonts rendered through SDL2_ttf, white so the
// label's colour tints them, kept in a least-recently-used cache by (text, size, weight).
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace zel {
class Log;
}

namespace zel::sdl {

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, const std::string& fontDir, Log* log, std::size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ok() const { return regular_ && bold_; }
    // The texture of `text` at `pixels` (the font's em size); nullptr when it cannot render.
    const Entry* Get(const std::string& text, int pixels, bool bold);
    int Width(const std::string& text, int pixels, bool bold);
    int LineSkip(int pixels, bool bold);
    std::size_t size() const { return entries_.size(); }

private:
    TTF_Font* Font(int pixels, bool bold);
    void Evict();

    SDL_Renderer* renderer_;
    Log* log_;
    std::size_t capacity_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regularSize_ = 0, boldSize_ = 0;
    std::list<std::string> order_;  // most recent first
    struct Slot {
        Entry entry;
        std::list<std::string>::iterator pos;
    };
    std::unordered_map<std::string, Slot> entries_;
};

}  // namespace zel::sdl
