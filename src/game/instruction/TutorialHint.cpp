// The step's line: score 0 is step 1, 63 step 2, 186 step 3, above 186 the end.
#include "game/instruction/TutorialHint.h"

#include "game/score/ScoreManager.h"

namespace zel {

void TutorialHint::Refresh() {
    const ScoreManager* sm = ScoreManager::Ins(scene());
    if (!label || !sm) return;
    const int score = sm->score;
    const std::string& text = score > 186 ? wellDone : score >= 186 ? lines[2] : score >= 63 ? lines[1] : lines[0];
    if (label->text != text) label->text = text;
}

}  // namespace zel
