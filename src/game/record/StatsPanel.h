// The statistics panel reached from the home screen: the figures of the finished main
// games (the best score is the device's, as home shows it), the last 20 scores as a bar
// chart, and a reset that asks first.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class GameKeeper;

class StatsPanel : public Behaviour<StatsPanel> {
public:
    GameKeeper* keeper = nullptr;
    GameObject* panel = nullptr;    // the panel's area, shown while open
    GameObject* confirm = nullptr;  // "Reset all statistics?" with Yes and No
    GameObject* resetBtn = nullptr;
    Text* gamesPlayed = nullptr;
    Text* best = nullptr;
    Text* average = nullptr;
    Text* longestStreak = nullptr;
    Text* linesCleared = nullptr;
    Text* reached1000 = nullptr;
    Text* chartNote = nullptr;      // under the chart: what it shows, or that it is empty
    Text* chartTop = nullptr;       // the chart's scale: the score a full-height bar stands for
    Text* chartBase = nullptr;      // and its base line, 0
    std::vector<GameObject*> bars;  // oldest on the left; heights follow the scores
    float chartHeight = 200;
    const Sprite* barPicture = nullptr;
    const Sprite* barMilestonePicture = nullptr;  // a game that reached 1 000

    void ShowStats();
    void CloseStats();
    void ResetStats();    // asks first
    void ConfirmReset();
    void CancelReset();

    // Shown again in a language the player just picked.
    void Update() override;

private:
    void Refresh();
    unsigned shownIn_ = 0;
};

}  // namespace zel
