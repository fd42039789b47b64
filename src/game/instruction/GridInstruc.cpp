// The tutorial board's own rules on top of the shared board (drops only on the step's
// gap, no put sound, no end of streak, no end of game) and the scripted steps. The step
// is the score: 0 step 1, 63 step 2, 186 step 3, above finished.
#include "game/instruction/GridInstruc.h"

#include <algorithm>

#include "engine/log.h"

namespace zel {

namespace {

// Runs the scripted lesson as a loop of drop, score, pause and repaint. A drop counts only on the
// cells TargetCells gives for the current score; AfterScoring then closes the board through
// checkInstr1 and starts a routine that paints the next pattern and reopens it. At most one such
// routine waits at a time, held in pendingStep_, so that GameManager can cancel it when a run
// restarts or the home screen covers the board.
void Show(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

// Read as row * 8 + column, 27 to 29 are columns 3 to 5 of row 3, the row Instruction1 leaves
// unpainted. The match is exact: if scoring changes and a step ends on another total, the list is
// empty and no cell takes a piece.
std::vector<int> GridInstruc::TargetCells(int score) {
    switch (score) {
        case 0: return {27, 28, 29};
        case 63: return {20, 28, 36};
        case 186: return {27, 28, 35, 36};
        default: return {};
    }
}

void GridInstruc::OnEnable() {
    GameEvents::Of(scene()).CheckIfShapeCanBePlaceInstr.Subscribe(this, &GridInstruc::CheckIfShapeCanBePlaceInstr);
}

void GridInstruc::OnDisable() {
    GameEvents::Of(scene()).CheckIfShapeCanBePlaceInstr.Unsubscribe(this, &GridInstruc::CheckIfShapeCanBePlaceInstr);
}

void GridInstruc::Start() {
    checkInstr1 = true;
    FillSpriteList(spriteList);
    StartBoard();
    if (gameOverPanel) gameOverPanel->SetActive(false);
}

bool GridInstruc::CellTakesPiece(int index) const {
    const std::vector<int> targets = TargetCells(ScoreManager::Ins(scene())->score);
    return std::find(targets.begin(), targets.end(), index) != targets.end();
}

// The tutorial goes on whatever the board looks like; only a diagnostic line is written.
void GridInstruc::OnNoPieceFits() {
    if (scene().services().log) scene().services().log->Info("game Over");
}

// The step check: a finished step empties the board and paints the next one a second later.
void GridInstruc::AfterScoring() {
    if (ScoreManager::Ins(scene())->score == 63) {
        checkInstr1 = false;
        // Marks the lesson as under way, so that GameManager's StartRun repaints the first step on
        // a restart.
        if (GameManager::Ins(scene())) GameManager::Ins(scene())->checkInstr = false;
        StartStep(DelayInstr2());
    }
    if (ScoreManager::Ins(scene())->score == 186) {
        checkInstr1 = false;
        StartStep(DelayInstr3());
    }
    if (ScoreManager::Ins(scene())->score > 186) {
        if (GameManager::Ins(scene())) GameManager::Ins(scene())->checkInstr = true;
        checkInstr1 = false;
        Show(hand, false);
    }
}

// Cancelling first keeps two waiting routines from painting over each other.
void GridInstruc::StartStep(Routine routine) {
    CancelPendingSteps();
    pendingStep_ = StartCoroutine(std::move(routine));
}

void GridInstruc::CancelPendingSteps() {
    if (pendingStep_) StopCoroutine(pendingStep_);
    pendingStep_ = 0;
}

Routine GridInstruc::DelayInstr2() { return PaintStepAfterPause(&GridInstruc::Instruction2); }
Routine GridInstruc::DelayInstr3() { return PaintStepAfterPause(&GridInstruc::Instruction3); }

Routine GridInstruc::PaintStepAfterPause(void (GridInstruc::*paint)()) {
    co_await WaitForSeconds{1};
    // The wait is over, so the handle is dropped before painting; a later cancel must not act on a
    // routine that has already run.
    pendingStep_ = 0;
    (this->*paint)();
    // Drops are accepted again only once the new pattern and its gap are in place.
    checkInstr1 = true;
    Show(hand, true);
}

// Both ends are included, and columns come before rows in the arguments: (3, 0, 5, 2) gives three
// rows of three cells, columns 3 to 5 of rows 0 to 2.
GridInstruc::Rows GridInstruc::GetSquareInstruction(int column1, int row1, int column2, int row2) const {
    Rows out;
    for (int r = row1; r <= row2; ++r) {
        std::vector<int> row;
        for (int c = column1; c <= column2; ++c)
            row.push_back(_lineIndicator->line_data[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        out.push_back(std::move(row));
    }
    return out;
}

// The steps use colour indices 0 to 6, so spriteList needs at least seven entries.
void GridInstruc::Paint(int cellIndex, int colourIndex) {
    cell(cellIndex).ActivateSquare(spriteList[static_cast<std::size_t>(colourIndex)]);
}

void GridInstruc::Instruction1() {
    if (_gridSquare.empty()) return;
    int rowCounter = 0;
    // The colour goes by row and runs on across both blocks: rows 0 to 2 take 0 to 2, rows 4 to 7
    // take 3 to 6.
    for (const auto& part : {GetSquareInstruction(3, 0, 5, 2), GetSquareInstruction(3, 4, 5, 7)}) {
        for (const auto& row : part) {
            for (int i : row) Paint(i, rowCounter);
            ++rowCounter;
        }
    }
}

void GridInstruc::Instruction2() {
    if (_gridSquare.empty()) return;
    const auto a = GetSquareInstruction(0, 2, 3, 4);
    const auto b = GetSquareInstruction(5, 2, 7, 4);
    for (const auto& row : a)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(k));
    // Here a.size() is its row count, 3, so columns 5 to 7 take colours 3 to 5.
    for (const auto& row : b)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(a.size() + k));
}

// Four arms surround the 2 x 2 gap at rows 3 and 4, columns 3 and 4. The vertical arms are
// coloured by row and the horizontal ones by column.
void GridInstruc::Instruction3() {
    if (_gridSquare.empty()) return;
    const auto a = GetSquareInstruction(3, 0, 4, 2);
    const auto b = GetSquareInstruction(5, 3, 7, 4);
    const auto c = GetSquareInstruction(3, 5, 4, 7);
    const auto d = GetSquareInstruction(0, 3, 2, 4);
    int rowCounter = 0;
    for (const auto& row : a) {
        for (int i : row) Paint(i, rowCounter);
        ++rowCounter;
    }
    for (const auto& row : d)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(k));
    for (const auto& row : b)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(a.size() + k));
    // The lower arm starts at colour 3, continuing from the upper arm's 0 to 2.
    rowCounter = static_cast<int>(a.size());
    for (const auto& row : c) {
        for (int i : row) Paint(i, rowCounter);
        ++rowCounter;
    }
}

}  // namespace zel
