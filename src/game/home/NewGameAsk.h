// Asks before a new game ends one that could still be played: Play on the home screen
// with a kept game offers to continue it or start anew, and Replay on the pause panel
// during a game asks whether to end it. With nothing to lose, both start at once.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class GameManager;
class GameKeeper;

class NewGameAsk : public Behaviour<NewGameAsk> {
public:
    GameManager* gameManager = nullptr;
    GameKeeper* keeper = nullptr;
    GameObject* panel = nullptr;  // the question, over home or the pause panel
    Text* question = nullptr;
    Text* keepLabel = nullptr;    // the label of the control that keeps the game

    // The home screen's Play and the pause panel's Replay.
    void Play();
    void Repaly();
    // The question's answers: keep the game (continue it, or go on with it), or start anew.
    void KeepGame();
    void StartAnew();

    bool asking() const { return panel && panel->activeSelf(); }

private:
    enum class From { Home, Pause };
    From from_ = From::Home;
    bool SomethingToLose() const;
    void Ask(From from);
};

}  // namespace zel
