// The hand-over from a lost game to the ranking panel's score entry.
#include "game/home/NoSpace.h"

#include <string>

#include "engine/scene.h"
#include "game/home/GameManager.h"
#include "game/score/ScoreManager.h"

namespace zel {

void NoSpace::OnEnable() { StartCoroutine(OpenRanking()); }

Routine NoSpace::OpenRanking() {
    co_await WaitForSeconds{2};
    // A watched replay opens the panel as browsing does: the tables without the name entry.
    const bool watching = scene().services().watchOnly;
    if (InputRanking) InputRanking->SetActive(!watching);
    if (Ranking) Ranking->SetActive(true);
    if (LeaderBoard) LeaderBoard->transform.localPosition = {0, watching ? -54.f : 0.f, 0};
    if (sendBtn) sendBtn->interactable = !watching;
    if (GameManager::Ins(scene())) GameManager::Ins(scene())->EnableLeaderBoard();
    if (BestScore && ScoreManager::Ins(scene())) BestScore->text = std::to_string(ScoreManager::Ins(scene())->score);
    gameObject().SetActive(false);
}

}  // namespace zel
