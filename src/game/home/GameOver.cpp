// The game-over panel's sound, score labels, new-best badge, replay and way home.
#include "game/home/GameOver.h"

#include <string>

#include "engine/scene.h"
#include "game/events/GameEvents.h"
#include "game/grid/Grid.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/home/DailyChallenge.h"
#include "game/record/GameKeeper.h"
#include "game/score/ScoreManager.h"

namespace zel {

// Start runs once per run, the first time the panel is shown, so later showings are silent.
void GameOver::Start() {
    if (AudioManager::Ins(scene())) AudioManager::Ins(scene())->PlaySFX(AudioManager::Ins(scene())->lose);
}

void GameOver::SetScore() {
    const ScoreManager* sm = ScoreManager::Ins(scene());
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
            if (AudioManager::Ins(scene())) AudioManager::Ins(scene())->PlaySFX(AudioManager::Ins(scene())->cheer3);
        }
    }
}

void GameOver::HomeBtn() {
    gameObject().SetActive(false);
    if (GameManager::Ins(scene())) GameManager::Ins(scene())->HomeBtn();
}

void GameOver::Replay() {
    if (GameManager::Ins(scene()) && GameManager::Ins(scene())->daily) GameManager::Ins(scene())->daily->LeaveDaily();
    if (GameManager::Ins(scene()) && GameManager::Ins(scene())->keeper) GameManager::Ins(scene())->keeper->NewGame(true);
    if (Grid::Ins(scene())) Grid::Ins(scene())->ResetGrid();
    GameEvents::Of(scene()).RequestNewShape.Raise();
    gameObject().SetActive(false);
    ScoreManager::Ins(scene())->totalCombo = 0;
    if (GameManager::Ins(scene()) && GameManager::Ins(scene())->Heart) GameManager::Ins(scene())->Heart->gameObject().SetActive(false);
    ScoreManager::Ins(scene())->score = 0;
    ScoreManager::Ins(scene())->ShowScore(0);
}

}  // namespace zel
