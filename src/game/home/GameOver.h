// The game-over panel: shows the game's score beside the best score, cheers a new best,
// plays the losing sound the first time it is shown, and starts a new main game or goes
// back to the home screen.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class GameOver : public Behaviour<GameOver> {
public:
    RichText* bestScore = nullptr;
    RichText* gameScore = nullptr;  // the score of the game that just ended
    GameObject* newBest = nullptr;  // "New best!", shown when that game beat the best

    void Start() override;
    void SetScore();
    void Replay();
    // Closes the panel for the home screen; Play there starts a new game.
    void HomeBtn();
};

}  // namespace zel
