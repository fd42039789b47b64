// The game as a script sees it, whichever area shows (the tutorial's or the main game's):
// the board's cells, the tray's pieces, a piece's colour, the name field on screen, and
// the finger that reaches them. The script's commands and its state dump share it.
#pragma once

#include <functional>
#include <vector>

#include "app/ScriptHost.h"
#include "scene/Finger.h"

namespace zel {

class Image;
class InputField;
struct ShapeData;
struct Sprite;

class ScriptView {
public:
    explicit ScriptView(ScriptHost& host) : host_(host), finger_(host.refs(), host) {}

    // A board cell of either area, seen through what the script needs of it.
    struct Cell {
        GameObject* object;
        bool occupied;
        const Image *hover, *active, *preview;
        std::function<void(const Sprite*)> place;
    };
    // A tray piece of either area, seen through what the script needs of it.
    struct Piece {
        GameObject* object;
        const ShapeData* data;
        Vec2 offset;
        Vec2 home;  // in the canvas
        bool atHome, anyActive;
        std::function<void(const ShapeData&, const Sprite*)> rebuild;
    };

    bool MainShown() const;
    // The shown area's 64 cells in the board's order (none before it is built).
    std::vector<Cell> BoardCells() const;
    std::vector<Piece> TrayPieces() const;
    // The palette picture a piece is drawn with (the first colour when none is).
    const Sprite* PieceSprite(const GameObject& piece) const;
    // The name field on screen, if one shows.
    InputField* VisibleField() const;

    Finger& finger() { return finger_; }
    const Finger& finger() const { return finger_; }
    ScriptHost& host() const { return host_; }
    Scene& scene() const { return host_.scene(); }
    GameSceneRefs& refs() const { return host_.refs(); }
    const GameArt& art() const { return host_.art(); }

private:
    template <class P>
    Piece View(P* p) const;

    ScriptHost& host_;
    Finger finger_;
};

}  // namespace zel
