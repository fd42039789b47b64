// The game-over panel: shows the best score, plays the losing sound the first time it is
// shown, and starts a new main game.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class GameOver : public Behaviour<GameOver> {
public:
    RichText* bestScore = nullptr;

    void Start() override;
    void SetScore();
    void Replay();
};

}  // namespace zel
