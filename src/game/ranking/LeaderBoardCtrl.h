// The ranking screen's controller, on the game manager's object: the four period tables,
// the list of up to ten rows, the loading picture, the name field and the send button.
// Switched off at wake-up and on when the ranking panel first needs its tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/api/APILeaderBoard.h"

namespace zel {

struct LeaderBoardSettings;

class LeaderBoardCtrl : public Behaviour<LeaderBoardCtrl> {
public:
    InputField* inputName = nullptr;

private:
    std::optional<HighScoreData> data;

public:
    GameObject* playerData = nullptr;  // the row template, carrying a PlayerData

private:
    std::vector<GameObject*> _currentPlayer;

public:
    Button* sendBtn = nullptr;
    Image* loading = nullptr;
    Button* TodayBtn = nullptr;
    Button* WeekBtn = nullptr;
    Button* MonthBtn = nullptr;
    Button* AlltimeBtn = nullptr;
    const Sprite* dayNormal = nullptr;
    const Sprite* weekNormal = nullptr;
    const Sprite* MonthNormal = nullptr;
    const Sprite* AllTimeNormal = nullptr;
    const Sprite* dayChoose = nullptr;
    const Sprite* weekChoose = nullptr;
    const Sprite* MonthChoose = nullptr;
    const Sprite* AllTimeChoose = nullptr;
    // The service this build talks to (deployment settings); null or off: no leaderboard.
    const LeaderBoardSettings* leaderboard = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Day();
    void Week();
    void Month();
    void AllTime();
    void SetBoard(DAY day, Button* selectedBtn, const Sprite* selectedSprite);
    void PutHighScore();
    // This controller's name filter: decomposes, drops the marks, and ends decomposed (NFD).
    std::string convertToUnSign(const std::string& s) const;

    // What the screen shows, for the state dump and tests.
    DAY shownDay() const { return day; }
    const std::vector<GameObject*>& rows() const { return _currentPlayer; }
    bool hasBoard() const { return data.has_value(); }

private:
    void SetNormalColor();
    void SetSelectedColor(Button* selectedBtn, const Sprite* selectedSprite);
    void setActiveBtn(bool on);
    void ClearLeaderBoard();
    void UpdateLeaderBoard();
    void EndLoadingBoard();
    bool CheckScore(const std::string& name, int score);
    std::string CheckName(const std::string& name);
    void TakeBoard(const std::optional<std::string>& reply);
    LeaderBoardEnv Env() const;

    DAY day = DAY::TODAY;
    bool enabledOnce_ = false;
};

}  // namespace zel
