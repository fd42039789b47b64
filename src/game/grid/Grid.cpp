// The main board's own rules on top of the shared board: its placement channel, the
// put sound, the end of a streak after three plain placements, and the end of the game.
#include "game/grid/Grid.h"

#include "game/config/AdmobManager.h"

namespace zel {

namespace {

void PlaySound(const AudioClip* AudioManager::*clip) {
    if (AudioManager::Ins) AudioManager::Ins->PlaySFX(AudioManager::Ins->*clip);
}

}  // namespace

void Grid::OnEnable() { GameEvents::CheckIfShapeCanBePlace.Subscribe(this, &Grid::CheckIfShapeCanBePlace); }
void Grid::OnDisable() { GameEvents::CheckIfShapeCanBePlace.Unsubscribe(this, &Grid::CheckIfShapeCanBePlace); }

void Grid::Start() {
    StartBoard();
    if (NoSpace) NoSpace->SetActive(false);
}

void Grid::OnPlacing() { PlaySound(&AudioManager::put); }

// Three placements in a row without a clear end the streak.
void Grid::OnThreePlainPlacements(ScoreManager& sm) {
    if (GameManager::Ins && GameManager::Ins->Heart) GameManager::Ins->Heart->gameObject().SetActive(false);
    sm.totalCombo = 0;
}

void Grid::OnNoPieceFits() {
    if (AdmobManager::instance) AdmobManager::instance->CheckShowInterAd();
    PlaySound(&AudioManager::no_space);
    ScoreManager::Ins->totalCombo = 0;
    if (NoSpace) NoSpace->SetActive(true);
}

}  // namespace zel
