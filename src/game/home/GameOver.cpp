// The game-over panel's sound, score labels, new-best badge, replay and way home.
#include "game/home/GameOver.h"

#include <string>

#include "engine/scene.h"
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
    const ScoreManager* sm = ScoreManager::Ins;
    if (!sm) return;
    if (bestScore) bestScore->text = std::to_string(sm->bestScore);
    if (gameScore) gameScore->text = std::to_string(sm->score);
    if (newBest) {
        const bool beaten = sm->BestBeatenThisGame();
        newBest->SetActive(beaten);
        if (beaten) {
            // The moment: the badge pops up from small.
            newBest->transform.localScale = {0.4f, 0.4f, 1};
            scene().TweenScale(*newBest, {1, 1, 1}, 0.35f);
            if (AudioManager::Ins) AudioManager::Ins->PlaySFX(AudioManager::Ins->cheer3);
        }
    }
}

void GameOver::HomeBtn() {
    gameObject().SetActive(false);
    if (GameManager::Ins) GameManager::Ins->HomeBtn();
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
