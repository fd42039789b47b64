// The ranking screen's controller, on the game manager's object: the four period tables,
// the list of up to ten rows, the loading picture, the name field and the send button.
// Switched off at wake-up and on when the ranking panel first needs its tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/api/APIDaily.h"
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
    // Beside the four period tables, the daily challenge's table of checked scores: its
    // tab, the mark saying the scores were checked by replaying each game, and the picture
    // of the player's own row.
    Button* dailyBtn = nullptr;
    const Sprite* dailyNormal = nullptr;
    const Sprite* dailyChoose = nullptr;
    GameObject* checkedMark = nullptr;
    const Sprite* ownRowPicture = nullptr;
    // Which day the Daily tab shows, and whose row it highlights: asked of this (e.g. by
    // the daily challenge); empty: today on the UTC calendar and the remembered name.
    std::function<std::string()> dailyToday;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Day();
    void Week();
    void Month();
    void AllTime();
    void SetBoard(DAY day, Button* selectedBtn, const Sprite* selectedSprite);
    void PutHighScore();
    // The Daily tab: the day's checked table.
    void DailyTable();
    // Shows the checked table of `dayText` with `name`'s row highlighted (after a daily
    // game was sent); the next time the controller is enabled when it is still off.
    void ShowDaily(const std::string& dayText, const std::string& name);
    // This controller's name filter: decomposes, drops the marks, and ends decomposed (NFD).
    std::string convertToUnSign(const std::string& s) const;

    // What the screen shows, for the state dump and tests.
    DAY shownDay() const { return day; }
    const std::vector<GameObject*>& rows() const { return _currentPlayer; }
    bool dailyShown() const { return dailyShown_; }
    // The row of the player's own entry among rows(), if one is shown.
    const GameObject* ownRow() const { return ownRow_; }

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

    void TakeDaily(const DailyReply& reply);
    void UpdateDailyBoard();
    void DestroyRows();

    DAY day = DAY::TODAY;
    bool enabledOnce_ = false;
    bool dailyShown_ = false;
    std::string dailyDay_, dailyName_;
    std::string dailyWanted_;  // a day to show once enabled
    std::optional<DailyBoard> daily_;
    const GameObject* ownRow_ = nullptr;
};

}  // namespace zel
