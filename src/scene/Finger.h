// A finger on the game's screen, for the tests and the script driver: finds the shown
// control bound to an operation, a tray piece's place and a board cell's, and presses,
// drags and lets go through the scene's own pointer path, the way a player's finger
// does. Places are pixels of the virtual screen (engine/VirtualScreen.h) that scripts use, or of the scene's
// own screen (tests that try other window shapes).
#pragma once

#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "game/shape/PieceBase.h"
#include "scene/GameScene.h"

namespace zel {

class Button;

class Finger {
public:
    // Delivers the finger's events to the scene; each is followed by one frame.
    class Hand {
    public:
        virtual ~Hand() = default;
        virtual void Pointer(PointerPhase phase, Vec2 screen) = 0;
    };

    // How a drag goes: `moves` equal steps from the press to the target, then `hold`
    // more events on the target (aimed anew, as a shaking camera moves the board), then
    // the release there unless `release` is false.
    struct Drag {
        int moves = 4;
        int hold = 4;
        bool release = true;
    };

    // Which screen the finger's places are pixels of.
    enum class Screen { Scripts, Scene };
    Finger(const GameSceneRefs& refs, Hand& hand, Screen screen = Screen::Scripts)
        : refs_(refs), hand_(hand), screen_(screen) {}

    // ---- where things are ----
    Vec2 ScreenOf(Vec3 world) const;
    Vec2 ScreenOfCanvas(Vec2 canvasLocal) const;
    Vec2 CanvasOf(Vec3 world) const;
    Vec2 CanvasOfScreen(Vec2 screen) const;
    // The centre of an object's rectangle on the screen.
    Vec2 CentreOf(const GameObject& o) const;
    // The shown control bound to `name`: an operation ("Play") or, where controls of two
    // classes share it, the operation with its class ("GameOver.Replay"). Null when no
    // shown control has it or when the bare name is ambiguous.
    Button* FindButton(const std::string& name) const;
    // The topmost object that takes the pointer at a screen point (on the scene's own
    // screen, which is the scripts' one in the headless mode).
    GameObject* TopmostAt(Vec2 screen) const;

    // The place of a board cell (row 0 at the bottom, column 0 at the left) in the canvas,
    // also beyond the board's edge, from three cells of the shown area's board.
    struct BoardFrame {
        Vec2 origin, column, row;  // cell (0, 0) and the steps to the next column and row
        Vec2 Cell(int r, int c) const { return origin + column * static_cast<float>(c) + row * static_cast<float>(r); }
    };
    BoardFrame FrameOf(const GameObject& cell0, const GameObject& cell1, const GameObject& cell8) const;
    // Where a tray piece sits at home, in the canvas.
    template <class P>
    Vec2 HomeOf(const PieceBase<P>& piece) const {
        const GameObject* parent = piece.gameObject().parent();
        const Vec3 start = piece.startPosition();
        const Vec2 w = parent ? parent->WorldMatrix().Apply({start.x, start.y}) : Vec2{start.x, start.y};
        return CanvasOf({w.x, w.y, 0});
    }
    // Where the finger holds `piece` so that the top-left cell of its shape's rectangle
    // lies over board cell (row, col), in the canvas.
    template <class P>
    Vec2 PointerFor(const PieceBase<P>& piece, const BoardFrame& board, int row, int col) const {
        const ShapeData& d = piece.CurrentShapeData;
        int r0 = -1, c0 = -1;
        for (int r = 0; r < d.rows && r0 < 0; ++r)
            for (int c = 0; c < d.columns; ++c)
                if (d.board[static_cast<std::size_t>(r)].column[static_cast<std::size_t>(c)]) {
                    r0 = r, c0 = c;
                    break;
                }
        // The first square of the pool shows the first filled cell; rows count down.
        const Vec3 sq = piece.squarePlace(0);
        const Vec3 held = piece.ShapeSelectedScale;
        const Vec2 target = board.Cell(row - r0, col + c0);
        return {target.x - sq.x * held.x - piece.offset.x, target.y - sq.y * held.y - piece.offset.y};
    }

    // ---- what the finger does ----
    void Press(Vec2 screen) { hand_.Pointer(PointerPhase::Down, screen); }
    void MoveTo(Vec2 screen) { hand_.Pointer(PointerPhase::Move, screen); }
    void Release(Vec2 screen) { hand_.Pointer(PointerPhase::Up, screen); }
    void Tap(Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    // A drag between two places in the canvas.
    void DragOnCanvas(Vec2 from, Vec2 to, Drag how);
    // A drag between two screen points (aimed in the canvas as it lies at the press).
    void DragOnScreen(Vec2 from, Vec2 to, Drag how) { DragOnCanvas(CanvasOfScreen(from), CanvasOfScreen(to), how); }

private:
    int width() const;
    int height() const;

    const GameSceneRefs& refs_;
    Hand& hand_;
    Screen screen_;
};

}  // namespace zel
