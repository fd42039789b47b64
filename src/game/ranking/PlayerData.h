// One row of the leaderboard list: rank, name and score labels, filled by the screen.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class PlayerData : public Behaviour<PlayerData> {
public:
    RichText* rank = nullptr;
    RichText* name = nullptr;
    RichText* bestScore = nullptr;

    void Init(int number, const std::string& playerName, int score);
    void RemapReferences(const CloneMap& m) override {
        m(rank);
        m(name);
        m(bestScore);
    }
};

}  // namespace zel
