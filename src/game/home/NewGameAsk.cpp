// The question before a new game replaces one that could go on.
#include "game/home/NewGameAsk.h"

#include "engine/Language.h"
#include "game/home/GameManager.h"
#include "game/record/GameKeeper.h"

namespace zel {

bool NewGameAsk::SomethingToLose() const {
    return gameManager && gameManager->checkMain && keeper && keeper->CanContinue();
}

void NewGameAsk::Play() {
    if (SomethingToLose()) return Ask(From::Home);
    if (gameManager) gameManager->Play();
}

void NewGameAsk::Repaly() {
    if (SomethingToLose()) return Ask(From::Pause);
    if (gameManager) gameManager->Repaly();
}

void NewGameAsk::Ask(From from) {
    from_ = from;
    // English; the labels show them in the player's language.
    if (question) {
        question->text = from == From::Home ? N_("Continue your last game?") : N_("End this game and start anew?");
        question->translate = true;
    }
    if (keepLabel) {
        keepLabel->text = from == From::Home ? N_("Continue") : N_("Keep playing");
        keepLabel->translate = true;
    }
    if (panel) panel->SetActive(true);
}

void NewGameAsk::KeepGame() {
    if (panel) panel->SetActive(false);
    // From home the kept game comes back; from the pause panel the game simply goes on
    // under the panel, as Resume would leave it.
    if (from_ == From::Home && gameManager) gameManager->Continue();
}

void NewGameAsk::StartAnew() {
    if (panel) panel->SetActive(false);
    if (!gameManager) return;
    if (from_ == From::Home) gameManager->Play();
    else gameManager->Repaly();
}

}  // namespace zel
