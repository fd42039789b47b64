// Score pop-up animation: about 1.2 seconds. The praise word is chosen from the lines
// of the latest clear at the moment the pop-up gets there.
#include "game/score/ScoreCompleted.h"

#include "game/home/AudioManager.h"
#include "game/score/ScoreManager.h"

namespace zel {

Routine ScoreCompleted::Play() {
    co_await WaitForSeconds{0.1f};
    const Vec3 l = gameObject().transform.localPosition;
    if (ScoreManager* sm = ScoreManager::Ins(scene())) {
        const AudioClip* clip = nullptr;
        GameObject* word = nullptr;
        AudioManager* am = AudioManager::Ins(scene());
        switch (sm->completedLines) {
            case 2: clip = am ? am->cheer2 : nullptr, word = sm->Great; break;
            case 3: clip = am ? am->cheer3 : nullptr, word = sm->Amazing; break;
            case 4: clip = am ? am->cheer4 : nullptr, word = sm->Terrific; break;
            case 5: clip = am ? am->cheer5 : nullptr, word = sm->Fantastic; break;
            case 6: clip = am ? am->cheer6 : nullptr, word = sm->Incredible; break;
            default: break;
        }
        if (word) {
            if (am) am->PlaySFX(clip);
            sm->ShowCheerFul(word, {l.x, l.y - 100, 0});
        }
    }
    Grow({kPeakScale, kPeakScale, kPeakScale}, 0.2f);
    co_await WaitForSeconds{0.8f};
    ShrinkAway({0.5f, 0.5f, 0.5f}, 0.3f);
}

}  // namespace zel
