// The main board's own rules on top of the shared board: its placement channel, the
// put sound, the end of a streak after three plain placements, and the end of the game.
#include "game/grid/Grid.h"

#include "game/config/AdmobManager.h"
#include "game/record/GameKeeper.h"

namespace zel {

namespace {

void PlaySound(Scene& scene, const AudioClip* AudioManager::*clip) {
    if (AudioManager* am = AudioManager::Ins(scene)) am->PlaySFX(am->*clip);
}

}  // namespace

void Grid::OnEnable() { GameEvents::Of(scene()).CheckIfShapeCanBePlace.Subscribe(this, &Grid::CheckIfShapeCanBePlace); }
void Grid::OnDisable() { GameEvents::Of(scene()).CheckIfShapeCanBePlace.Unsubscribe(this, &Grid::CheckIfShapeCanBePlace); }

void Grid::Start() {
    StartBoard();
    if (NoSpace) NoSpace->SetActive(false);
}

void Grid::OnPlacing() { PlaySound(scene(), &AudioManager::put); }

void Grid::OnNoPieceFits() {
    if (AdmobManager::instance(scene())) AdmobManager::instance(scene())->CheckShowInterAd();
    PlaySound(scene(), &AudioManager::no_space);
    ScoreManager::Ins(scene())->totalCombo = 0;
    ScoreManager::Ins(scene())->GameEnded();
    if (NoSpace) NoSpace->SetActive(true);
    lostNow_ = true;
}

// Where the piece went, said as a script says it: its slot and the board cell under the
// top-left cell of its rectangle. Read now, before a refill gives the slot a new shape.
void Grid::OnAccepted(const Shape& piece, const std::vector<int>& shown) {
    lostNow_ = false;
    placedSlot_ = 0;
    for (std::size_t k = 0; k < shapeStorage->shapeList.size(); ++k)
        if (shapeStorage->shapeList[k] == &piece) placedSlot_ = static_cast<int>(k) + 1;
    // The first square in reading order (top row first) lies on the shown cell highest on
    // the board, leftmost among those.
    const ShapeData& d = piece.CurrentShapeData;
    int r0 = 0, c0 = 0;
    for (int r = 0; r < d.rows; ++r) {
        const auto& row = d.board[static_cast<std::size_t>(r)].column;
        const auto it = std::find(row.begin(), row.end(), true);
        if (it != row.end()) {
            r0 = r;
            c0 = static_cast<int>(it - row.begin());
            break;
        }
    }
    int first = shown.empty() ? 0 : shown.front();
    for (int index : shown)
        if (index / 8 > first / 8 || (index / 8 == first / 8 && index % 8 < first % 8)) first = index;
    placedRow_ = first / 8 + r0;
    placedColumn_ = first % 8 - c0;
}

void Grid::AfterScoring() {
    if (keeper) keeper->NoteStreak(ScoreManager::Ins(scene())->totalCombo);
}

void Grid::AfterPlacement() {
    if (keeper && placedSlot_ > 0) keeper->Placed(placedSlot_, placedRow_, placedColumn_, lostNow_);
    lostNow_ = false;
}

}  // namespace zel
