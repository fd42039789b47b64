// The browser's drawing: a frame's draw list painted on the page's canvas with the canvas
// 2D API. The game's pictures are painted by ArtPainter at the size they are drawn, in
// their colour, and kept as small canvases; labels are drawn with the page's DejaVu fonts.
// A frame is drawn only where it differs from the one on the canvas (clipped to the places
// of the items that changed), so a dragged piece costs its own area, not the screen's.
// What a quad shows and at what size comes from the engine's ArtResolver, which pictures
// are kept from its UploadCache: this file uploads and draws.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ArtResolver.h"
#include "engine/UploadCache.h"
#include "engine/draw.h"
#include "engine/picture.h"
#include "engine/richtext.h"

namespace zel::web {

class WebCanvas {
public:
    // Unknown art is named in `log` (without one, on the page's console).
    explicit WebCanvas(const PicturePainter& painter, Log* log = nullptr) : painter_(painter), resolver_(painter, log) {}
    ~WebCanvas();
    // Sizes the canvas to the page (CSS pixels times the device pixel ratio); true when
    // the drawable size changed.
    bool FitToPage();
    int width() const { return width_; }
    int height() const { return height_; }
    void Draw(const DrawList& list, bool caretVisible);
    // Paints pictures likely needed soon until `deadline` (emscripten_get_now() ms): a picture
    // that shows in a new colour is painted ahead at the other sizes its kind is held at
    // (a piece that comes to the tray, at the board's size it is dragged at).
    void PaintAhead(double deadline);
    // Paints the pictures `list` shows that are not painted yet, until `deadline`; true when
    // all are ready. The first screen is painted over a few frames this way, so no single
    // task of the page's start holds the page for long.
    bool Prepare(const DrawList& list, double deadline);
    bool hadCaret() const { return hadCaret_; }
    // The page's fonts changed: text widths are measured again, and all is drawn again.
    void FontsChanged() { widths_.clear(), full_ = true; }
    // A part of the canvas, in canvas pixels.
    struct Box {
        float x0, y0, x1, y1;
    };

private:
    struct Picture {
        int id = 0, overlay = 0;  // the canvases on the page (0: none)
        int tex = 0, corner = 0;
        ArtFit fit = ArtFit::Stretch;
    };
    struct Ahead {
        std::string art;
        Color tint;
        int size;
    };
    using Key = UploadCache<Picture>::Key;  // "art|rrggbb", painted size
    // Where an item may paint (its box, its text, turned), a few pixels wider.
    Box Bounds(const DrawItem& item);
    bool ChangedParts(const DrawList& list, bool caretVisible, std::vector<Box>& dirty);
    const Picture* Get(const std::string& art, Color tint, int size);
    void AheadOfNewColour(const std::string& art, Color tint, int size);
    void DrawQuad(const DrawItem& item);
    void DrawLabel(const DrawItem& item);
    void DrawCaret(const DrawItem& item);
    float Measure(const std::string& text, float px, bool bold);
    static void Free(Picture& p);
    // A frame's drawing goes to the page as one list of commands.
    void Put(std::initializer_list<float> command);
    void Place(float cx, float cy, float degrees, float alpha);
    void Image(int id, float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh);
    float TextId(const std::string& text);
    const std::vector<TextLine>& Lines(const std::string& text, bool bold);

    const PicturePainter& painter_;
    int width_ = 0, height_ = 0;
    float designScale_ = 1;
    bool hadCaret_ = false;
    int nextId_ = 1;
    ArtResolver resolver_;
    UploadCache<Picture> pictures_;
    std::map<std::string, float> widths_;  // "<b>px|text" -> width at that size
    std::vector<float> commands_;
    DrawList shown_;  // what the canvas shows, to redraw only where the next frame differs
    int shownW_ = 0, shownH_ = 0;
    bool shownCaret_ = false, full_ = true;
    std::vector<Box> dirty_;
    std::vector<Ahead> ahead_;
    std::unordered_map<std::string, int> textIds_;                 // texts kept on the page
    std::unordered_map<std::string, std::vector<TextLine>> lines_;  // "b|text" -> its parsed lines
};

}  // namespace zel::web
