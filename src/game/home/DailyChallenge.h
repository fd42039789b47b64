// The daily challenge: one game a day on the deals the leaderboard service names for that
// day (the same for every player), played on the main board with the main rules, kept and
// continued like a main game in a slot of its own, with its own best and a count of days
// in a row played. A lost daily game's replay is sent to the service, which replays it
// itself and ranks the score it computed; a game finished while the service cannot be
// reached waits in the data folder and is sent once it answers again.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Language.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/api/APIDaily.h"

namespace zel {

class GameKeeper;
class GameManager;
class Grid;
class LeaderBoardCtrl;
class ShapeStorage;
struct LeaderBoardSettings;

// What the daily challenge remembers between launches ("zellora_daily").
struct DailyRecord {
    static constexpr const char* SAVE_KEY = "zellora_daily";
    int best = 0;          // the best score of a finished daily game
    int streak = 0;        // days in a row with a finished daily game, up to lastDay
    std::string lastDay;   // the last day a daily game was finished on (YYYY-MM-DD)
    std::string keptDay;   // the day of the daily game kept in its slot, if any

    std::string ToJson() const;
    static DailyRecord FromJson(const std::string& text);
    // The streak as it stands on `today`: a day missed since lastDay ends it.
    int StreakOn(const std::string& today) const;
};

class DailyChallenge : public Behaviour<DailyChallenge> {
public:
    // How long a finished game waits before it is offered to the service again.
    static constexpr float kRetrySeconds = 30;
    static constexpr std::size_t kReplaysKept = 30;
    static constexpr const char* kNeedsLeaderboard = N_("The daily challenge needs the leaderboard");

    GameManager* gameManager = nullptr;
    GameKeeper* mainKeeper = nullptr;   // also the game manager's keeper
    GameKeeper* dailyKeeper = nullptr;  // the daily game's own slot
    Grid* grid = nullptr;               // the main board and tray, told which keeper records
    ShapeStorage* tray = nullptr;
    GameObject* Home = nullptr;
    LeaderBoardCtrl* board = nullptr;   // shows the day's table after a send
    Text* info = nullptr;               // the home screen's line under Daily: best and streak
    GameObject* badge = nullptr;        // over the board: says the daily game is the one played
    const LeaderBoardSettings* leaderboard = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The home screen's Daily control: continues today's daily game if one is kept, else
    // asks the service for the day's seed and deals from it.
    void Daily();
    // The board goes back to the main game (a new game, the main game continued).
    void LeaveDaily();

    // What the state dump shows.
    bool active() const { return active_; }
    bool busy() const { return asking_; }
    const std::string& day() const { return day_; }
    const DailyRecord& record() const { return record_; }
    const std::optional<DailySaved>& lastSaved() const { return lastSaved_; }
    std::vector<std::string> PendingGames() const;
    // Today's date on the UTC calendar, as the service counts its days.
    std::string TodayUtc() const;

private:
    unsigned shownIn_ = 0;  // the language the info line was written in
    void AskSeed(const std::string& day, bool mayStepBack);
    void TakeSeed(const std::string& asked, bool mayStepBack, const DailyReply& reply);
    void Begin(const std::string& day, std::uint32_t seed);
    bool ContinueKept(const std::string& day);
    void EnterDaily();
    void Lost(const std::string& replay, int score);
    void LoadPending();
    void SendPending();
    void Drop(const std::string& file);
    void TakeSaved(const std::string& file, const DailyReply& reply);
    void ShowInfo();
    void SaveRecord();
    TextFolder& Folder();
    LeaderBoardEnv Env() const;

    DailyRecord record_;
    bool active_ = false;  // the board shows the daily game
    bool asking_ = false;  // a seed request is out
    bool sending_ = false;
    float retryIn_ = -1;   // seconds until the waiting games are offered again; < 0: not counting
    std::string day_;      // the day of the daily game on the board
    std::optional<DailySaved> lastSaved_;
    std::map<std::string, std::string> pending_;  // games waiting to be sent, by file name
    MemoryTextFolder memory_;  // the folder when the device gives none
};

}  // namespace zel
