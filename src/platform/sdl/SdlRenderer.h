// Draws a frame's draw list with SDL_Renderer: the painted pictures (tinted, nine-sliced
// where corners must stay round), labels with rich-text colours, the text caret.
// Pictures and labels that stay one size are painted at exactly that size, so the copy is
// a plain blit; ones whose size changes every frame (a tween) reuse the nearest texture.
// What a quad shows and at what size comes from the engine's ArtResolver, which pictures
// are kept from its UploadCache: this file uploads and draws.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ArtResolver.h"
#include "engine/UploadCache.h"
#include "engine/draw.h"
#include "engine/picture.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    // Draws the list (does not present). Only the part of the frame that differs from the
    // last one is drawn again: items that moved or changed, where they were and are now.
    void Draw(const DrawList& list, bool caretVisible);
    // The next Draw paints the whole frame (the window was exposed or resized).
    void Invalidate() { kept_ = false; }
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
    };
    using ArtKey = std::pair<std::string, int>;  // art and its paint size (edge or corner, pixels)
    // What one quad needs: its art as resolved, and the name of its picture with the colour
    // painted in (opaque colours only: a fading one is drawn from the white picture, tinted).
    struct Need {
        ArtQuad quad;
        std::string baked;
        bool shows = false;  // false: the item is no quad, or its quad shows nothing
    };

    bool Resolve(const DrawItem& item, Need& out);
    // The last item that is an opaque, upright flat rectangle over the whole window (a
    // screen shown over the game area); 0 when there is none. The items below it show
    // nowhere, so they are neither painted nor drawn.
    std::size_t FirstShown(const DrawList& list) const;
    ArtTexture* Pick(const std::string& key, int size, bool mayPaint);
    bool PaintMissing(const DrawList& list);  // true when it painted something
    // The pixels that differ from the last frame drawn, or false when the whole frame must be.
    bool Damage(const DrawList& list, bool caretVisible, SDL_Rect& out) const;
    bool Settle(const DrawList& list, bool caretVisible, SDL_Rect& damage);
    void DrawItems(const DrawList& list, bool caretVisible);
    bool Probe(const SDL_FRect& dst, bool exact);
    static SDL_FRect Turned(const SDL_FRect& box, float degrees);
    void SetMods(SDL_Texture* t, Color tint);
    static void Free(ArtTexture& a);
    void DrawQuad(const Need& n);
    void FillMiddle(std::uint32_t argb, Color tint, const SDL_FRect& dst);
    void FillRect(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, const SDL_FRect& rect);
    void DrawFlat(const DrawItem& item, Color tint);
    void DrawLabel(const DrawItem& item, int q);
    void DrawCaret(const DrawItem& item);
    // texW x texH: the texture's size, to copy it one to one when drawn at that size (0: never).
    void Copy(SDL_Texture* t, const DrawItem& item, Color tint, int texW = 0, int texH = 0);
    void CopyNineSlice(const ArtTexture& a, const DrawItem& item, float radius, Color tint);
    int LabelPixels(const std::string& text, float px);

    SDL_Renderer* renderer_;
    const PicturePainter& painter_;
    std::unique_ptr<TextCache> text_;
    ArtResolver resolver_;
    UploadCache<ArtTexture> arts_;
    std::set<ArtKey> wantedNow_, wantedLast_;    // exact sizes asked for this and last frame
    std::set<ArtKey> labelsNow_, labelsLast_;    // label sizes likewise
    float designScale_ = 0.5f;  // pixels per design unit
    bool hadCaret_ = false;

    // The last frame drawn, to draw only what changed, where the window's pixels last from
    // one frame to the next (see KeepsPixels; drawing through a kept texture instead, for
    // every renderer, cost Mesa's emulation more than it saved).
    struct Piece {
        SDL_Rect rect;
        bool exact;  // lands on its pixels one to one, so a cut copy gives the same ones
    };
    std::vector<Piece>* probe_ = nullptr;  // while set, pieces are noted, not drawn
    DrawList last_;
    std::vector<int> lastLabelPixels_, labelPixels_;  // per item: the label's font size drawn
    // Per item: the quad as resolved once a frame, for painting what is missing and for
    // every drawing pass (the damage probe and the draw itself).
    std::vector<Need> needs_;
    bool lastCaretVisible_ = false;
    std::size_t shownFrom_ = 0, lastShownFrom_ = 0;  // see FirstShown
    bool kept_ = false;  // the window holds last_ as drawn
    bool intoWindow_ = false;
    int outW_ = 0, outH_ = 0;
};

}  // namespace zel::sdl
