// Reading the shown game into words: the board's cells, the tray's pieces, the score keeper
// and the focus ring, and the two keys that say things again.
#include "game/access/ReaderCues.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/access/FocusRing.h"
#include "game/access/KeyboardPlay.h"
#include "game/grid/Grid.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/score/ScoreManager.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

namespace {

// Gives -1 for a sprite outside the palette. The extra test on s makes a null sprite -1 too, even
// if the palette itself holds a null entry.
int PaletteIndex(const std::vector<const Sprite*>& palette, const Sprite* s) {
    const auto it = std::find(palette.begin(), palette.end(), s);
    return it == palette.end() || !s ? -1 : static_cast<int>(it - palette.begin());
}

// One template serves both the main and the tutorial board, which need only offer cell(i) with the
// same fields. Cell i becomes bit i of the mask, so cell 9 is 1 << 9, the second cell of the
// second row from the bottom.
template <class Board>
BoardState ReadBoard(const Board& board, const std::vector<const Sprite*>& palette) {
    BoardState b;
    for (int i = 0; i < 64; ++i) {
        const auto& cell = board.cell(i);
        if (!cell.SquareOccupied) continue;
        const int colour = cell.activeImage ? PaletteIndex(palette, cell.activeImage->sprite) : -1;
        // An occupied cell whose image is missing or not in the palette is filled as colour 0. It
        // must still count as taken, or the words would call it empty.
        b.Fill(CellMask{1} << i, colour < 0 ? 0 : colour);
    }
    return b;
}

template <class Tray>
void ReadTray(const Tray& tray, const std::vector<const Sprite*>& palette, ReaderView& v) {
    // Bounded by both lists, so a tray with fewer pieces leaves the remaining entries of the view
    // at their defaults.
    for (std::size_t i = 0; i < v.tray.size() && i < tray.shapeList.size(); ++i) {
        const auto* piece = tray.shapeList[i];
        ReaderView::Piece& p = v.tray[i];
        p.shape = PieceShape::From(piece->CurrentShapeData);
        // A lifted piece is still waiting: only a placed one hides its squares.
        p.waiting = piece->gameObject().activeInHierarchy() && piece->IsAnyOfShapeSquareActive();
        // The first child whose image uses a palette sprite decides the colour. Other images are
        // passed over, and with no match the colour keeps its default.
        for (const auto& ch : piece->gameObject().children())
            if (const auto* img = ch->template GetComponentInChildren<Image>())
                if (const int c = PaletteIndex(palette, img->sprite); c >= 0) {
                    p.colour = c;
                    break;
                }
    }
}

}  // namespace

bool ReaderCues::On() const { return always || scene().view().spokenCues; }

// Builds a fresh snapshot and changes nothing in the component. The main game is preferred over
// the tutorial, and a tray counts only while it is active and enabled. Score, held piece and focus
// are filled in even when neither board is being played.
ReaderView ReaderCues::Read() const {
    ReaderView v;
    bool covered = false;
    for (const GameObject* c : covers) covered = covered || (c && c->activeInHierarchy());
    // Deliberately empty: under a covering screen playing stays false and the board and tray are
    // not read, even if their objects are still active underneath.
    if (covered) {
    } else if (mainTray && mainBoard && mainTray->isActiveAndEnabled()) {
        v.playing = true;
        v.board = ReadBoard(*mainBoard, palette);
        ReadTray(*mainTray, palette, v);
    } else if (tutorialTray && tutorialBoard && tutorialTray->isActiveAndEnabled()) {
        v.playing = true;
        v.board = ReadBoard(*tutorialBoard, palette);
        ReadTray(*tutorialTray, palette, v);
    }
    if (keys) v.letGos = keys->letGos();
    // KeyboardPlay counts slots from 1, the view from 0, so its slot 1 becomes index 0 of v.tray.
    // Row and column pass through unchanged.
    if (keys)
        if (auto held = keys->held()) v.held = ReaderView::Held{held->slot - 1, held->row, held->column};
    // The lookup takes a non-const Scene, hence the cast; the keeper found is only read here.
    if (const ScoreManager* sm = ScoreManager::Ins(const_cast<Scene&>(scene()))) {
        v.score = sm->score;
        // The best is at least the running score: a stored best of 500 with a score of 620 reads
        // as 620.
        v.best = std::max(sm->bestScore, sm->score);
        v.streak = sm->totalCombo;
    }
    v.over = (noSpace && noSpace->activeInHierarchy()) || (gameOverPanel && gameOverPanel->activeInHierarchy());
    if (sayFocus)
        for (const ControlEntry& c : Controls())
            if (c.focused) v.focus = c.words.label;
    return v;
}

void ReaderCues::LateUpdate() {
    const bool on = On();
    if (!on) {
        wasOn_ = false;
        return;
    }
    if (!wasOn_) announcer_ = Announcer{};  // turned on: start from what is shown now
    wasOn_ = true;
    // Set on each frame and after the reset above, since a new Announcer would otherwise lose the
    // setting.
    announcer_.sayFocus = sayFocus;
    view_ = Read();
    for (std::string& s : announcer_.Update(view_, scene().language())) Say(std::move(s));
}

void ReaderCues::Say(std::string sentence) {
    // Copied before the next line moves the sentence away, so that R has something to repeat even
    // after TakeNew has emptied the queue.
    last_ = sentence;
    new_.push_back(std::move(sentence));
    // Nobody is taking them (a headless run with the cues on): the oldest go.
    if (new_.size() > kKept) new_.erase(new_.begin(), new_.begin() + static_cast<std::ptrdiff_t>(new_.size() - kKept));
}

bool ReaderCues::OnKeyDown(Key key) {
    if (!On()) return false;
    if (key == Key::R) {
        // Say takes its argument by value, so last_ is copied before Say assigns to it. With
        // nothing said yet the key still returns true.
        if (!last_.empty()) Say(last_);
        return true;
    }
    if (key == Key::B) {
        // Reads the scene now instead of using view_, which dates from the last LateUpdate. Each
        // sentence goes through Say, so a following R repeats just the final one.
        const ReaderView v = Read();
        if (!v.playing) return false;
        for (std::string& s : DescribeBoard(v.board, scene().language())) Say(std::move(s));
        return true;
    }
    return false;
}

std::vector<std::string> ReaderCues::TakeNew() {
    std::vector<std::string> out;
    out.swap(new_);
    return out;
}

std::vector<ReaderCues::ControlEntry> ReaderCues::Controls() const {
    std::vector<ControlEntry> out;
    if (!canvas || !uiCamera) return out;
    const GameObject* focused = focusRing ? focusRing->focusedObject() : nullptr;
    for (const Control& c : ReachableControls(scene(), *canvas, *uiCamera))
        out.push_back({c.object, DescribeControl(c, scene().language()), c.object == focused});
    return out;
}

// The list is built anew, so a pointer kept from an earlier listing is merely compared until it is
// found again. A control that has left the screen gives false and nothing is pressed.
bool ReaderCues::Press(const GameObject* control) const {
    if (!canvas || !uiCamera) return false;
    for (const Control& c : ReachableControls(scene(), *canvas, *uiCamera))
        if (c.object == control) {
            if (focusRing) focusRing->FocusOn(control);
            PressControl(c);
            return true;
        }
    return false;
}

}  // namespace zel
