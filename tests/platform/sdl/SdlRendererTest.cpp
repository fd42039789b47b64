// The window's drawing of a frame that differs a little from the last one: only the part
// that changed is drawn again, and the result must be the frame drawn whole. SDL's
// software renderer on a plain surface, so no window is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/SdlRenderer.h"
#include "scene/ArtPainter.h"

using namespace zel;

namespace {

// Both targets in a case share this size, so their pixel vectors have equal length and can be
// compared directly.
constexpr int kW = 270, kH = 480;

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::SdlRenderer> renderer;
    explicit Target(const PicturePainter& painter, Log* log = nullptr) {
        renderer = std::make_unique<sdl::SdlRenderer>(sdl, painter, std::string(ZELLORA_SOURCE_DIR) + "/assets", log);
        renderer->SetOutputSize(kW, kH);
    }
    ~Target() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> Pixels() {
        SDL_RenderFlush(sdl);
        std::vector<Uint32> out(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            std::memcpy(&out[static_cast<std::size_t>(y) * kW], static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                        kW * 4);
        return out;
    }
    Uint32& At(int x, int y) { return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
};

DrawItem Quad(const Sprite* s, Vec2 c, Vec2 size, float rotation = 0, Color color = {1, 1, 1, 1}) {
    DrawItem d;
    d.sprite = s;
    d.color = color;
    d.center = c;
    d.size = size;
    d.rotation = rotation;
    return d;
}

DrawItem Label(const std::string& text, Vec2 c) {
    DrawItem d;
    d.kind = DrawItem::Label;
    d.color = {1, 1, 1, 1};
    d.center = c;
    d.size = {200, 30};
    d.text = text;
    d.fontPixels = 20;
    return d;
}

}  // namespace

TEST(SdlRendererTest, AFrameDrawnOverTheLastOneEqualsItDrawnWhole) {
    ArtPainter painter;
    const Sprite panel{"panel", "panel", {0.2f, 0.25f, 0.5f, 1}};
    const Sprite block{"block", "block", {0.9f, 0.5f, 0.2f, 1}};
    const Sprite hand{"hand", "hand", {1, 0.9f, 0.8f, 1}};
    DrawList first;
    first.clear = {0.1f, 0.1f, 0.2f, 1};
    // The cases below pick items by index: 1 and 2 are the blocks side by side, 3 the flat bar, 4
    // the turned block, 5 the label, 6 the hand. Inserting or reordering items here means changing
    // those indices too.
    first.items = {Quad(&panel, {135, 200}, {220, 220}),
                   Quad(&block, {100, 160}, {40, 40}),
                   Quad(&block, {140, 160}, {40, 40}),
                   Quad(nullptr, {135, 400}, {120, 30}, 0, {0.3f, 0.8f, 0.4f, 1}),
                   Quad(&block, {200, 300}, {30, 30}, 20),
                   Label("Score 10", {135, 60}),
                   Quad(&hand, {120, 250}, {65, 80}, 0, {1, 1, 1, 0.9f})};

    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
    };
    // The two hand moves differ in kind. From (120, 250) to (126, 241) the old and new boxes
    // overlap; at (60, 420) they are apart, and the new box reaches over the bar. The block that
    // grows from 40 to 56 gains 8 on each side, which takes it over its neighbour's edge.
    const Case cases[] = {
        {"the hand moves a little over the board", [](DrawList& l) { l.items[6].center = {126, 241}; }},
        {"the hand jumps far", [](DrawList& l) { l.items[6].center = {60, 420}; }},
        {"a block under the hand changes colour", [](DrawList& l) { l.items[2].color = {0.5f, 0.5f, 1, 1}; }},
        {"a flat bar fades", [](DrawList& l) { l.items[3].color.a = 0.4f; }},
        {"a turned block turns on", [](DrawList& l) { l.items[4].rotation = 65; }},
        {"a block grows past its old edge", [](DrawList& l) { l.items[1].size = {56, 56}; }},
        {"the label changes", [](DrawList& l) { l.items[5].text = "Score 120"; }},
        {"a block goes away", [](DrawList& l) { l.items.erase(l.items.begin() + 1); }},
        {"nothing changes", [](DrawList&) {}},
    };
    for (const Case& c : cases) {
        DrawList second = first;
        c.change(second);
        Target over(painter), whole(painter);
        over.renderer->Draw(first, false);
        over.renderer->Draw(first, false);  // the pictures painted for their sizes
        over.renderer->Draw(second, false);
        // Drawn twice like the first list above, so that both targets are compared with their
        // pictures in the same state.
        whole.renderer->Draw(second, false);
        whole.renderer->Draw(second, false);
        EXPECT_TRUE(over.Pixels() == whole.Pixels()) << c.what;
    }
}

TEST(SdlRendererTest, WhatDidNotChangeIsNotDrawnAgainUntilTheWindowIsInvalidated) {
    ArtPainter painter;
    const Sprite hand{"hand", "hand", {1, 0.9f, 0.8f, 1}};
    DrawList first;
    first.clear = {0.1f, 0.1f, 0.2f, 1};
    first.items = {Quad(&hand, {120, 250}, {65, 80})};
    DrawList second = first;
    // The hand's box moves from x 87.5..152.5 to 95.5..160.5 and stays within y 210..298, far from
    // the mark at (10, 460).
    second.items[0].center = {128, 258};
    Target c(painter);
    c.renderer->Draw(first, false);
    c.renderer->Draw(first, false);
    // A mark far from the hand stays: the hand's move is drawn where it was and is.
    const Uint32 mark = 0xff00ff00;
    c.At(10, 460) = mark;
    c.renderer->Draw(second, false);
    EXPECT_EQ(c.Pixels()[460 * kW + 10], mark);
    // Exposed or resized: the next frame is drawn whole.
    c.renderer->Invalidate();
    // The list is the same as in the last draw, so only the Invalidate call can account for the
    // mark being painted over.
    c.renderer->Draw(second, false);
    EXPECT_NE(c.Pixels()[460 * kW + 10], mark);
}

namespace {

// Counts the pictures a renderer asks for, by art key.
class CountingPainter : public PicturePainter {
public:
    bool FindSpec(const std::string& art, ArtSpec& out) const override { return inner_.FindSpec(art, out); }
    ArtImage Paint(const std::string& art, int pixels) const override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++painted_[art];
        }
        return inner_.Paint(art, pixels);
    }
    int Painted(const std::string& art) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = painted_.find(art);
        return it == painted_.end() ? 0 : it->second;
    }

private:
    ArtPainter inner_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> painted_;
};

}  // namespace

// A screen laid over the game area (the home screen's backdrop) hides the board under it:
// what lies under an opaque flat rectangle over the whole window is not painted or drawn,
// and the window shows the same pixels as without it. A cover that may let anything
// through (see-through, short of an edge, turned) hides nothing.
TEST(SdlRendererTest, WhatAWholeWindowCoverHidesIsNeitherPaintedNorDrawn) {
    const Sprite block{"block", "block", {0.9f, 0.5f, 0.2f, 1}};
    const Sprite button{"button", "button", {0.3f, 0.5f, 0.9f, 1}};
    const Sprite backdrop{"backdrop", "flat", {0.08f, 0.1f, 0.18f, 1}};
    const DrawItem board = Quad(&block, {100, 160}, {40, 40});
    const DrawItem score = Label("Score 10", {135, 60});
    const DrawItem top = Quad(&button, {135, 300}, {120, 50});
    struct Case {
        const char* what;
        DrawItem cover;
        bool hides;
    };
    const Case cases[] = {
        {"a backdrop bigger than the window", Quad(&backdrop, {135, 240}, {324, 576}), true},
        {"a backdrop just the window's size", Quad(&backdrop, {135, 240}, {kW, kH}), true},
        {"a flat rectangle without a picture", Quad(nullptr, {135, 240}, {kW, kH}, 0, {0.2f, 0.2f, 0.2f, 1}), true},
        {"a backdrop one pixel short of the bottom", Quad(&backdrop, {135, 239.5f}, {kW, kH - 1}), false},
        {"a see-through backdrop", Quad(&backdrop, {135, 240}, {324, 576}, 0, {1, 1, 1, 0.9f}), false},
        {"a turned backdrop", Quad(&backdrop, {135, 240}, {600, 800}, 10), false},
    };
    for (const Case& c : cases) {
        DrawList covered;
        covered.clear = {0.1f, 0.1f, 0.2f, 1};
        covered.items = {board, score, c.cover, top};
        DrawList alone = covered;
        alone.items.erase(alone.items.begin(), alone.items.begin() + 2);
        CountingPainter painter;
        Target withBoard(painter), without(painter);
        withBoard.renderer->Draw(covered, false);
        EXPECT_EQ(painter.Painted("block"), c.hides ? 0 : 1) << c.what;
        EXPECT_EQ(painter.Painted("button"), 1) << c.what;
        without.renderer->Draw(alone, false);
        if (c.hides) {
            EXPECT_TRUE(withBoard.Pixels() == without.Pixels()) << c.what;
        }
    }
}

// A picture faded out (a pop-up before its fade-in) is not painted until it shows, and the
// window is the frame without it; art the painter does not know is drawn flat in its
// colour, and named in the log once however many frames draw it.
TEST(SdlRendererTest, AFadedOutPictureIsNotPaintedAndUnknownArtIsNamedOnce) {
    const Sprite block{"block", "block", {0.9f, 0.5f, 0.2f, 1}};
    const Sprite ghost{"ghost", "no-such-art", {0.2f, 0.8f, 0.4f, 1}};
    DrawList frame;
    frame.clear = {0.1f, 0.1f, 0.2f, 1};
    frame.items = {Quad(&block, {100, 160}, {40, 40}, 0, {1, 1, 1, 0}), Quad(&ghost, {135, 300}, {60, 30})};
    DrawList without = frame;
    without.items.erase(without.items.begin());
    CountingPainter painter;
    Log log;
    Target faded(painter, &log), bare(painter);
    for (int i = 0; i < 3; ++i) {
        faded.renderer->Invalidate();
        faded.renderer->Draw(frame, false);
    }
    EXPECT_EQ(painter.Painted("block"), 0);
    int named = 0;
    for (const LogLine& l : log.lines()) named += l.text.find("no-such-art") != std::string::npos;
    EXPECT_EQ(named, 1);
    const Uint32 flat = faded.At(135, 300);
    EXPECT_EQ(flat & 0xffffff, 0x33cc66u) << std::hex << flat;
    bare.renderer->Draw(without, false);
    EXPECT_TRUE(faded.Pixels() == bare.Pixels());
}

// When the cover goes away the board shows again, drawn whole; while it stays, a change
// under it draws nothing.
TEST(SdlRendererTest, TheBoardUnderACoverShowsWhenTheCoverGoes) {
    ArtPainter painter;
    const Sprite block{"block", "block", {0.9f, 0.5f, 0.2f, 1}};
    const Sprite backdrop{"backdrop", "flat", {0.08f, 0.1f, 0.18f, 1}};
    DrawList home;
    home.clear = {0.1f, 0.1f, 0.2f, 1};
    home.items = {Quad(&block, {100, 160}, {40, 40}), Quad(&backdrop, {135, 240}, {324, 576})};
    DrawList moved = home;
    moved.items[0].center = {160, 200};
    DrawList game = moved;
    game.items.pop_back();

    Target c(painter), whole(painter);
    c.renderer->Draw(home, false);
    const Uint32 mark = 0xff00ff00;
    c.At(10, 460) = mark;
    c.renderer->Draw(moved, false);
    EXPECT_EQ(c.Pixels()[460 * kW + 10], mark) << "a change under the cover drew the window again";
    c.renderer->Draw(game, false);
    c.renderer->Draw(game, false);
    whole.renderer->Draw(game, false);
    whole.renderer->Draw(game, false);
    EXPECT_TRUE(c.Pixels() == whole.Pixels());
}

// The window's first frame is on screen as soon as it is drawn: its labels are at their own
// size already, so the frame drawn again (the window's expose) shows the same pixels.
TEST(SdlRendererTest, TheFirstFramesLabelsAreDrawnAtTheirOwnSize) {
    ArtPainter painter;
    DrawList home;
    home.clear = {0.1f, 0.1f, 0.2f, 1};
    DrawItem title = Label("Zellora", {135, 80});
    title.fontPixels = 41;  // between two of the size steps a tween uses
    DrawItem play = Label("Play", {135, 240});
    play.fontPixels = 33;
    home.items = {title, play};
    Target c(painter);
    c.renderer->Draw(home, false);
    const std::vector<Uint32> first = c.Pixels();
    c.renderer->Invalidate();
    c.renderer->Draw(home, false);
    EXPECT_TRUE(first == c.Pixels());
}
