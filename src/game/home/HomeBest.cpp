// Keeping the home screen's best score in line with the score keeper's.
#include "game/home/HomeBest.h"

#include <string>

#include "engine/scene.h"
#include "game/score/ScoreManager.h"

namespace zel {

void HomeBest::Update() {
    const ScoreManager* sm = ScoreManager::Ins(scene());
    if (sm && (sm->bestScore != shownBest_ || scene().language().version() != shownIn_)) Refresh();
}

void HomeBest::Refresh() {
    const ScoreManager* sm = ScoreManager::Ins(scene());
    if (!label || !sm) return;
    shownBest_ = sm->bestScore;
    shownIn_ = scene().language().version();
    // In the player's language, the number grouped its way (the label is a number's).
    const std::string text =
        sm->bestScore > 0 ? FillIn(scene().language().Tr(N_("Best %s")), std::to_string(sm->bestScore)) : "";
    label->translate = false;
    label->number = true;
    if (label->text != text) label->text = text;
}

}  // namespace zel
