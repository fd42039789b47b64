// Playing the pieces without a pointer: 1, 2, 3 (or Tab) lift a tray piece over the board,
// the arrow keys move it one cell at a time, Enter or Space lets go of it there and Escape
// puts it back; P or Escape on the board opens the pause panel (and closes it again); with
// a house-ad card over the game, P or Escape closes the card; Escape closes any other
// panel in front (ranking, statistics, settings).
// A lifted piece is held exactly as a finger holds it - the board's cells see its squares
// and show the same hover and completion preview - and letting go asks the board the same
// question a drop does, so it is placed or refused by the same rules and sounds.
#pragma once

#include <optional>

#include "engine/object.h"

namespace zel {

class Camera;
class Grid;
class GridInstruc;
class ShapeStorage;
class ShapeStorageInstr;

class KeyboardPlay : public Behaviour<KeyboardPlay> {
public:
    ShapeStorage* mainTray = nullptr;
    Grid* mainBoard = nullptr;
    ShapeStorageInstr* tutorialTray = nullptr;
    GridInstruc* tutorialBoard = nullptr;
    GameObject* canvas = nullptr;  // where the pause controls are looked for
    Camera* uiCamera = nullptr;

    // The lifted piece: its slot (from 1) and the board cell under the top-left of its
    // rectangle (row 0 at the bottom).
    struct Held {
        int slot;
        int row;
        int column;
    };
    std::optional<Held> held() const;
    // How many times a lifted piece was let go (placed or refused), counting up.
    int letGos() const { return letGos_; }

    bool TakesKeys() const override { return true; }
    bool OnKeyDown(Key key) override;
    // A finger takes over: the lifted piece goes back to the tray first.
    void OnPointerPressed() override;

private:
    int slot_ = -1;  // from 0; -1 when no piece is lifted
    int lastSlot_ = -1;  // the slot lifted last, where Tab goes on from
    int row_ = -1, column_ = -1;
    int letGos_ = 0;

    template <class Tray, class Board>
    bool PieceKey(Tray& tray, Board& board, Key key);
    template <class Tray>
    bool StillHeld(const Tray& tray) const;
    template <class Tray>
    bool CanPick(const Tray& tray, int slot) const;
    template <class Tray, class Board>
    void Lift(Tray& tray, Board& board, int slot);
    template <class Tray, class Board>
    void MoveTo(Tray& tray, Board& board, int row, int column, bool pickUp);
    bool PressPauseControl();
    bool PressCloseControl();
};

}  // namespace zel
