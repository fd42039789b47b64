// Labels as textures: the bundled DejaVu fonts rendered through SDL2_ttf, white so the
// label's colour tints them, kept in a least-recently-used cache by (text, size, weight).
// Characters DejaVu lacks come from Noto Sans CJK (fonts-noto-cjk), opened the first time
// a label needs one, in the face of the game's language (Japanese, Korean or Chinese
// forms of the shared ideographs); without it they show as boxes.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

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
    // The language the labels are in ("ja", "ko", "zh_CN" pick the CJK face); a change
    // lets go of the CJK fonts and of the textures drawn with them.
    void SetLanguage(const std::string& language);
    // Whether a CJK font has been opened (it is not, until some label needs it).
    bool cjkOpened() const { return cjkRegular_ || cjkBold_; }
    // The texture of `text` at `pixels` (the font's em size); nullptr when it cannot render.
    const Entry* Get(const std::string& text, int pixels, bool bold);
    int Width(const std::string& text, int pixels, bool bold);
    int LineSkip(int pixels, bool bold);
    std::size_t size() const { return entries_.size(); }

private:
    struct Run {
        std::string text;
        bool cjk = false;
    };
    TTF_Font* Font(int pixels, bool bold);
    TTF_Font* CjkFont(int pixels, bool bold);
    std::vector<Run> Runs(const std::string& text) const;
    SDL_Surface* Render(const std::string& text, int pixels, bool bold);
    void CloseCjk();
    void Evict();

    SDL_Renderer* renderer_;
    Log* log_;
    std::size_t capacity_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regularSize_ = 0, boldSize_ = 0;
    TTF_Font* cjkRegular_ = nullptr;
    TTF_Font* cjkBold_ = nullptr;
    int cjkRegularSize_ = 0, cjkBoldSize_ = 0;
    bool cjkMissing_ = false;  // looked for and not there: boxes instead
    int cjkFace_ = 0;          // in the collection: 0 Japanese, 1 Korean, 2 simplified Chinese
    std::list<std::string> order_;  // most recent first
    struct Slot {
        Entry entry;
        std::list<std::string>::iterator pos;
    };
    std::unordered_map<std::string, Slot> entries_;
};

}  // namespace zel::sdl
