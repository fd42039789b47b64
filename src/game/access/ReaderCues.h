// The game told in words while the player has spoken cues on (or the page's reader view is
// asked for): each frame it reads the shown board, tray, score and focus into a ReaderView,
// and keeps the sentences the Announcer makes of it, in order, for the platform to speak
// or to put in the page's live region. R says the last sentence again; B reads the board
// row by row. Off, it reads nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "game/access/Announcer.h"
#include "game/access/Controls.h"

namespace zel {

class Camera;
class FocusRing;
class Grid;
class GridInstruc;
class KeyboardPlay;
class ShapeStorage;
class ShapeStorageInstr;
struct Sprite;

class ReaderCues : public Behaviour<ReaderCues> {
public:
    ShapeStorage* mainTray = nullptr;
    Grid* mainBoard = nullptr;
    ShapeStorageInstr* tutorialTray = nullptr;
    GridInstruc* tutorialBoard = nullptr;
    KeyboardPlay* keys = nullptr;
    FocusRing* focusRing = nullptr;
    GameObject* noSpace = nullptr;        // panels whose showing means the game is lost
    GameObject* gameOverPanel = nullptr;
    std::vector<GameObject*> covers;      // screens drawn over the whole game (home, ranking, statistics)
    GameObject* canvas = nullptr;         // where the screen's controls are looked for
    Camera* uiCamera = nullptr;
    std::vector<const Sprite*> palette;   // the eight colours in palette order
    bool always = false;                  // read even with spoken cues off (the page's ?reader=1)
    bool sayFocus = false;                // say the focused control's label (the desktop)

    bool On() const;
    void LateUpdate() override;
    bool TakesKeys() const override { return true; }
    bool OnKeyDown(Key key) override;

    // The sentences since the last call, oldest first.
    std::vector<std::string> TakeNew();
    const std::string& last() const { return last_; }
    // The state as last read.
    const ReaderView& view() const { return view_; }
    // Reads the scene now (also done every frame while on).
    ReaderView Read() const;

    // The screen's controls as the page's reader view lists them, in reading order.
    struct ControlEntry {
        const GameObject* object = nullptr;
        ControlWords words;
        bool focused = false;
    };
    std::vector<ControlEntry> Controls() const;
    // Presses the control as a tap would, if it is still on the screen.
    bool Press(const GameObject* control) const;

private:
    static constexpr std::size_t kKept = 256;  // sentences waiting to be taken, at most

    Announcer announcer_;
    ReaderView view_;
    std::vector<std::string> new_;
    std::string last_;
    bool wasOn_ = false;

    void Say(std::string sentence);
};

}  // namespace zel
