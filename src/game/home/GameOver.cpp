// The game-over panel's sound, best-score label and replay.
#include "game/home/GameOver.h"

#include <string>

#include "game/events/GameEvents.h"
#include "game/grid/Grid.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/record/GameKeeper.h"
#include "game/score/ScoreManager.h"

namespace zel {

// Start runs once per run, the first time the panel is shown, so later showings are silent.
void GameOver::Start() {
    if (AudioManager::Ins) AudioManager::Ins->PlaySFX(AudioManager::Ins->lose);
}

void GameOver::SetScore() {
    if (bestScore && ScoreManager::Ins) bestScore->text = std::to_string(ScoreManager::Ins->bestScore);
}

void GameOver::Replay() {
    if (GameManager::Ins && GameManager::Ins->keeper) GameManager::Ins->keeper->NewGame(true);
    if (Grid::Ins) Grid::Ins->ResetGrid();
    GameEvents::RequestNewShape.Raise();
    gameObject().SetActive(false);
    ScoreManager::Ins->totalCombo = 0;
    if (GameManager::Ins && GameManager::Ins->Heart) GameManager::Ins->Heart->gameObject().SetActive(false);
    ScoreManager::Ins->score = 0;
    ScoreManager::Ins->ShowScore(0);
}

}  // namespace zel
