// Draws a frame's draw list with SDL_Renderer: the painted pictures (tinted, nine-sliced
// where corners must stay round), labels with rich-text colours, the text caret.
// Pictures and labels that stay one size are painted at exactly that size, so the copy is
// a plain blit; ones whose size changes every frame (a tween) reuse the nearest texture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw.h"
#include "engine/picture.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace zel {
class Log;
}

namespace zel::sdl {

class SdlRenderer {
public:
    // Pictures come from `painter`, fonts from `assetDir`/fonts; both outlive the renderer.
    SdlRenderer(SDL_Renderer* renderer, const PicturePainter& painter, const std::string& assetDir, Log* log);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Output size in pixels; pictures are painted for the scale of the design frame in it.
    void SetOutputSize(int w, int h);
    // Clears and draws the list (does not present).
    void Draw(const DrawList& list, bool caretVisible);
    // Whether the last Draw had a text caret (it blinks, so the window redraws).
    bool hadCaret() const { return hadCaret_; }
    TextCache& text() { return *text_; }

private:
    struct ArtTexture {
        SDL_Texture* texture = nullptr;
        SDL_Texture* overlay = nullptr;
        ArtFit fit = ArtFit::Stretch;
        int tex = 0;     // texture edge in pixels
        int corner = 0;  // NineSlice: corner region in texture pixels
        // NineSlice whose stretched middle is one opaque colour (ARGB, tint painted in):
        // the middle is filled, not stretched and blended.
        bool solidMiddle = false;
        std::uint32_t middle = 0;
        std::uint64_t used = 0;
    };
    using ArtKey = std::pair<std::string, int>;  // art and its paint size (edge or corner, pixels)
    // What one quad needs: its art, the size it shows at, the on-screen corner radius.
    struct Need {
        std::string key;
        std::string baked;  // key with its colour painted in (opaque tints only)
        ArtSpec spec;
        DrawItem item;  // fitted to the picture's aspect
        Color tint;
        float radius = 0;
        int size = 0;
    };

    bool Resolve(const DrawItem& item, Need& out);
    ArtTexture* Pick(const std::string& key, int size, bool mayPaint);
    void PaintMissing(const DrawList& list);
    void Evict();
    void DrawQuad(const DrawItem& item);
    void FillMiddle(std::uint32_t argb, Color tint, const SDL_FRect& dst);
    void FillRect(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, const SDL_FRect& rect);
    void DrawFlat(const DrawItem& item, Color tint);
    void DrawLabel(const DrawItem& item);
    void DrawCaret(const DrawItem& item);
    // texW x texH: the texture's size, to copy it one to one when drawn at that size (0: never).
    void Copy(SDL_Texture* t, const DrawItem& item, Color tint, int texW = 0, int texH = 0);
    void CopyNineSlice(const ArtTexture& a, const DrawItem& item, float radius, Color tint);
    int LabelPixels(const std::string& text, float px);

    SDL_Renderer* renderer_;
    const PicturePainter& painter_;
    Log* log_;
    std::unique_ptr<TextCache> text_;
    std::map<ArtKey, ArtTexture> arts_;
    std::set<std::string> unknownArts_;
    std::uint64_t frame_ = 0;
    std::set<ArtKey> wantedNow_, wantedLast_;    // exact sizes asked for this and last frame
    std::set<ArtKey> labelsNow_, labelsLast_;    // label sizes likewise
    float designScale_ = 0.5f;  // pixels per design unit
    bool hadCaret_ = false;
};

}  // namespace zel::sdl
