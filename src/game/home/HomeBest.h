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
    void Update() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace zel
