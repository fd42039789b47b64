// The score keeper: the running score, the best score on this device ("HighScore"), the
// combo bookkeeping the boards write, and the pop-ups that celebrate points.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class ScoreManager : public Behaviour<ScoreManager> {
public:
    // The game's score keeper: the first that woke; cleared when it is destroyed.
    static ScoreManager*& Ins(Scene& scene);

    int score = 0;
    int bestScore = 0;
    RichText* highScore = nullptr;
    GameObject* combo = nullptr;        // template: combo word
    GameObject* numberCombo = nullptr;  // template: combo number
    GameObject* scoreAdd = nullptr;     // template: "+points"
    GameObject* Great = nullptr;
    GameObject* Amazing = nullptr;
    GameObject* Terrific = nullptr;
    GameObject* Fantastic = nullptr;
    GameObject* Incredible = nullptr;
    Camera* UiCamera = nullptr;
    int totalCombo = 0;
    int normal = 0;
    int scoreCombo = 0;
    int completedLines = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Whether this game's score went past the best score the game started with.
    bool BestBeatenThisGame() const { return score > bestBeforeGame_; }

    void AddScore(int value);
    void ShowScore(int score);
    void ShowScoreTextPro(int score, Vec3 Pos);
    void ShowComboTextPro(const std::string& value);
    void ShowCheerFul(GameObject* cheerful, Vec3 Pos);
    // The game is over: what it earned is written now.
    void GameEnded();

private:
    GameObject* ownRect_ = nullptr;
    int bestBeforeGame_ = 0;  // noted whenever a game starts from 0
    RichText* numberComboTextPro = nullptr;
    RichText* scoreTextPro = nullptr;
    bool bestSavedThisGame_ = false;
    GameObject* Spawn(GameObject* templ, Vec3 pos);
    // The pop-up's text at its largest, in the interface root's units: half width and height.
    static Vec2 PeakHalfSize(const GameObject& templ);
    // How far a pop-up centred at `x`, `y` with `half` must move to stay inside what the
    // screen shows (zero when it already does).
    Vec2 OntoScreen(Vec2 at, Vec2 half) const;
    GameObject* PopUpLayer() const;
};

}  // namespace zel
