// The home screen's best score, under the title: what the player plays against. Hidden
// until there is a best to show.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class HomeBest : public Behaviour<HomeBest> {
public:
    Text* label = nullptr;

    void OnEnable() override { Refresh(); }
    // The line is written again only when the best or the language changed: home sits
    // idle for long stretches, and the sentence's look-up and fill-in need not run each frame.
    void Update() override;

private:
    void Refresh();
    int shownBest_ = -1;
    unsigned shownIn_ = 0;
};

}  // namespace zel
