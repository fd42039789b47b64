// The keyboard's piece: which tray and board are in play, lifting, moving, letting go.
#include "game/access/KeyboardPlay.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/access/Controls.h"
#include "game/grid/Grid.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

namespace {
// Also the stride of the board's cell numbering: row 0 is the bottom row, so row 7, column 0 is
// cell 56.
constexpr int kSide = 8;  // cells per board side
}  // namespace

template <class Tray>
bool KeyboardPlay::StillHeld(const Tray& tray) const {
    // The slot number alone proves nothing: the piece counts as held only while it is off its
    // start position with an active square, so a number left from an earlier lift is not taken for
    // a held piece.
    if (slot_ < 0 || slot_ >= static_cast<int>(tray.shapeList.size())) return false;
    const auto* piece = tray.shapeList[static_cast<std::size_t>(slot_)];
    return !piece->IsOnStartPosition() && piece->IsAnyOfShapeSquareActive();
}

// A piece can be lifted when it waits in the tray and a press on it would reach it.
template <class Tray>
bool KeyboardPlay::CanPick(const Tray& tray, int slot) const {
    if (slot < 0 || slot >= static_cast<int>(tray.shapeList.size()) || !uiCamera) return false;
    const auto* piece = tray.shapeList[static_cast<std::size_t>(slot)];
    const GameObject& o = piece->gameObject();
    if (!o.activeInHierarchy() || !piece->IsOnStartPosition() || !piece->IsAnyOfShapeSquareActive()) return false;
    const Vec3 w = o.WorldPosition();
    const Vec2 at = uiCamera->WorldToScreen(w, scene().screenWidth(), scene().screenHeight());
    return scene().PointerTargetAt(at, PointerDown) == &o;
}

// Stores the clamped cell in row_ and column_ and turns it into a position for the piece in slot_,
// which must already be a valid index. pickUp starts the hold; without it a piece already lifted
// is moved.
template <class Tray, class Board>
void KeyboardPlay::MoveTo(Tray& tray, Board& board, int row, int column, bool pickUp) {
    auto* piece = tray.shapeList[static_cast<std::size_t>(slot_)];
    const ShapeData& d = piece->CurrentShapeData;
    // The whole piece stays over the board.
    row_ = std::clamp(row, std::min(d.rows - 1, kSide - 1), kSide - 1);
    // row_ is the piece's top row, so three rows allow 2 to 7, and two columns allow 0 to 6. The
    // min and max keep the lower bound from passing the upper one, which std::clamp requires.
    column_ = std::clamp(column, 0, std::max(0, kSide - d.columns));
    // The piece's centre lies halfway between the cells under its top-left and
    // bottom-right squares, as it does when a finger holds it squarely over them.
    const Vec3 topLeft = board.cell(kSide * row_ + column_).gameObject().WorldPosition();
    // A 3 by 3 piece at row_ 5, column_ 2 ends at row 3, column 4, so its centre falls on the cell
    // at row 4, column 3.
    const int lastRow = std::max(0, row_ - d.rows + 1), lastColumn = std::min(kSide - 1, column_ + d.columns - 1);
    const Vec3 bottomRight = board.cell(kSide * lastRow + lastColumn).gameObject().WorldPosition();
    const Vec2 centre{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
    const GameObject* parent = piece->gameObject().parent();
    // The cells were measured in world space, but the piece is positioned in its parent's space.
    const Vec2 local = parent ? parent->WorldMatrix().Inverse().Apply(centre) : centre;
    const Vec3 to{local.x, local.y, 0};
    if (pickUp) piece->PickUpAt(to);
    else piece->HoldAt(to);
}

// The slot is used as an index unchecked, so callers ask CanPick first. Swapping pieces keeps the
// current cell, and MoveTo clamps it again for the new piece's size.
template <class Tray, class Board>
void KeyboardPlay::Lift(Tray& tray, Board& board, int slot) {
    if (slot == slot_) return;
    int row = row_, column = column_;
    if (slot_ >= 0) {
        tray.shapeList[static_cast<std::size_t>(slot_)]->PutBack();
    } else {
        // A fresh lift starts over the middle of the board.
        const ShapeData& d = tray.shapeList[static_cast<std::size_t>(slot)]->CurrentShapeData;
        // Three rows give (7 + 3) / 2 = 5, covering rows 3 to 5; three columns give (8 - 3) / 2 =
        // 2, covering columns 2 to 4.
        row = (kSide - 1 + d.rows) / 2;
        column = (kSide - d.columns) / 2;
    }
    // Must come before MoveTo, which finds the piece through slot_.
    slot_ = lastSlot_ = slot;
    MoveTo(tray, board, row, column, true);
}

template <class Tray, class Board>
bool KeyboardPlay::PieceKey(Tray& tray, Board& board, Key key) {
    if (!StillHeld(tray)) slot_ = -1;
    const int slots = static_cast<int>(tray.shapeList.size());
    switch (key) {
        case Key::Num1:
        case Key::Num2:
        case Key::Num3: {
            const int slot = key == Key::Num1 ? 0 : key == Key::Num2 ? 1 : 2;
            if (CanPick(tray, slot)) Lift(tray, board, slot);
            return slot_ >= 0 || CanPick(tray, 0) || CanPick(tray, 1) || CanPick(tray, 2);
        }
        case Key::Tab:
            // Tab goes round the slots from the last one lifted, so a piece that fits
            // nowhere does not stand in the way of the others.
            for (int k = 1; k <= slots; ++k) {
                const int slot = ((slot_ >= 0 ? slot_ : lastSlot_) + k) % slots;
                if (slot != slot_ && CanPick(tray, slot)) {
                    Lift(tray, board, slot);
                    return true;
                }
            }
            return slot_ >= 0;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            if (slot_ < 0) return false;
            MoveTo(tray, board, row_ + (key == Key::Up) - (key == Key::Down),
                   column_ + (key == Key::Right) - (key == Key::Left), false);
            return true;
        case Key::Return:
        case Key::Space: {
            if (slot_ < 0) return false;
            auto* piece = tray.shapeList[static_cast<std::size_t>(slot_)];
            slot_ = -1;
            ++letGos_;
            piece->LetGoHere();
            return true;
        }
        case Key::Escape:
        case Key::P:
            if (slot_ >= 0) {
                auto* piece = tray.shapeList[static_cast<std::size_t>(slot_)];
                slot_ = -1;
                piece->PutBack();
                if (key == Key::Escape) return true;
            }
            return key == Key::Escape ? PressCloseControl() : PressPauseControl();
        default:
            break;
    }
    return false;
}

// Escape closes what is in front: an ad card, then any panel that can be closed (the one a
// press could reach, so the topmost); on the board it opens and closes the pause panel.
bool KeyboardPlay::PressCloseControl() {
    if (!canvas || !uiCamera) return false;
    for (const char* op : {"HouseAds.CloseAd", "NewGameAsk.KeepGame", "StatsPanel.CancelReset", "SettingsPanel.CloseSettings",
                           "StatsPanel.CloseStats", "GameManager.CloseRankPanel"})
        for (const Control& c : ReachableControls(scene(), *canvas, *uiCamera))
            if (c.button && c.button->operation == op) {
                PressControl(c);
                return true;
            }
    return PressPauseControl();
}

bool KeyboardPlay::PressPauseControl() {
    if (!canvas || !uiCamera) return false;
    // An ad card over the game closes first.
    for (const char* op : {"HouseAds.CloseAd", "GameManager.ShowPause", "GameManager.ExitPause"})
        for (const Control& c : ReachableControls(scene(), *canvas, *uiCamera))
            if (c.button && c.button->operation == op) {
                PressControl(c);
                // One key presses one control: opening the pause panel can make its exit control
                // reachable, and going on would close it again.
                return true;
            }
    return false;
}

bool KeyboardPlay::OnKeyDown(Key key) {
    if (mainTray && mainBoard && mainTray->isActiveAndEnabled()) return PieceKey(*mainTray, *mainBoard, key);
    if (tutorialTray && tutorialBoard && tutorialTray->isActiveAndEnabled())
        return PieceKey(*tutorialTray, *tutorialBoard, key);
    slot_ = -1;
    if (key == Key::Escape) return PressCloseControl();
    return key == Key::P && PressPauseControl();
}

void KeyboardPlay::OnPointerPressed() {
    if (slot_ < 0) return;
    // StillHeld also checks the index, so a slot the tray no longer has is not looked up.
    if (mainTray && mainTray->isActiveAndEnabled() && StillHeld(*mainTray))
        mainTray->shapeList[static_cast<std::size_t>(slot_)]->PutBack();
    else if (tutorialTray && tutorialTray->isActiveAndEnabled() && StillHeld(*tutorialTray))
        tutorialTray->shapeList[static_cast<std::size_t>(slot_)]->PutBack();
    slot_ = -1;
}

// Being const, this reports a stale slot as nothing held and leaves clearing it to the next key or
// pointer press.
std::optional<KeyboardPlay::Held> KeyboardPlay::held() const {
    bool still = false;
    if (mainTray && mainTray->isActiveAndEnabled()) still = StillHeld(*mainTray);
    else if (tutorialTray && tutorialTray->isActiveAndEnabled()) still = StillHeld(*tutorialTray);
    if (!still) return std::nullopt;
    return Held{slot_ + 1, row_, column_};
}

}  // namespace zel
