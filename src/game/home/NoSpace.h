// The no-space panel: shown when no tray piece fits; two seconds later it opens the
// ranking panel with the name entry and the finished game's score, then hides itself.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace zel {

class NoSpace : public Behaviour<NoSpace> {
public:
    GameObject* GameOverPanel = nullptr;
    GameObject* Ranking = nullptr;
    GameObject* InputRanking = nullptr;
    GameObject* LeaderBoard = nullptr;
    Text* BestScore = nullptr;
    Button* sendBtn = nullptr;

    void OnEnable() override;

private:
    Routine OpenRanking();
};

}  // namespace zel
