// The leaderboard screen's controller on the game manager's object: switched off at
// wake-up and on when the ranking panel first needs its tables.
#pragma once

#include "engine/object.h"

namespace zel {

class LeaderBoardCtrl : public Behaviour<LeaderBoardCtrl> {
public:
    void Awake() override;
};

}  // namespace zel
