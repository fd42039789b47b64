// Keeping the home screen's best score in line with the score keeper's.
#include "game/home/HomeBest.h"

#include <string>

#include "game/score/ScoreManager.h"

namespace zel {

void HomeBest::Refresh() {
    const ScoreManager* sm = ScoreManager::Ins(scene());
    if (!label || !sm) return;
    const std::string text = sm->bestScore > 0 ? "Best " + std::to_string(sm->bestScore) : "";
    if (label->text != text) label->text = text;
}

}  // namespace zel
