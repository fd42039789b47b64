// Draws a frame's draw list with SDL_Renderer: the painted pictures (tinted, nine-sliced
// where corners must stay round), labels with rich-text colours, the text caret.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/draw.h"
#include "platform/sdl/ArtPainter.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zel {
class Log;
}

namespace zel::sdl {

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const std::string& assetDir, Log* log);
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
        ArtSpec spec;
        ArtFit fit = ArtFit::Stretch;
        int size = 0;    // requested paint size (edge or corner radius, pixels)
        int tex = 0;     // texture edge in pixels
        int corner = 0;  // NineSlice: corner region in texture pixels
    };

    ArtTexture* Art(const std::string& key, float neededPixels);
    void Release(ArtTexture& a);
    void DrawQuad(const DrawItem& item);
    void DrawLabel(const DrawItem& item);
    void DrawCaret(const DrawItem& item);
    void Copy(SDL_Texture* t, const DrawItem& item, Color tint);
    void CopyNineSlice(SDL_Texture* t, const ArtTexture& a, const DrawItem& item, float radius, Color tint);

    SDL_Renderer* renderer_;
    Log* log_;
    std::unique_ptr<TextCache> text_;
    std::map<std::string, ArtTexture> arts_;
    std::set<std::string> unknownArts_;
    float designScale_ = 0.5f;  // pixels per design unit
    bool hadCaret_ = false;
};

}  // namespace zel::sdl
