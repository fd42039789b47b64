// The ranking screen: fetching a period's table, filling the rows, and sending the score
// of a lost game under the typed name.
#include "game/ranking/LeaderBoardCtrl.h"

#include "engine/scene.h"
#include "game/config/GameSettings.h"
#include "game/ranking/NameFilter.h"
#include "game/ranking/PlayerData.h"
#include "game/score/ScoreManager.h"

namespace zel {

namespace {
// Fills one list of rows from two kinds of table: period tables arrive in data, the daily one in
// daily_, and dailyShown_ says which kind holds the list. Choosing a tab clears the old rows,
// locks the tabs and starts a fetch; the reply builds the rows and EndLoadingBoard unlocks the
// tabs. A reply for the kind no longer shown is dropped. Sending a score returns to the period
// tables and fetches the shown period again once the submission has answered.
constexpr std::size_t kMaxRows = 10;
// The Daily table keeps the list's last line for the mark that its scores were checked.
constexpr std::size_t kMaxDailyRows = 9;

void SetPicture(Button* b, const Sprite* s) {
    if (!b) return;
    if (auto* img = b->gameObject().GetComponent<Image>()) img->sprite = s;
}

void Show(Image* i, bool on) {
    if (i) i->gameObject().SetActive(on);
}
}  // namespace

// The settings are initialised here because OnEnable reads the remembered name from them.
void LeaderBoardCtrl::Awake() { GameConfig::Of(scene()).Init(*scene().services().prefs, scene().services().log); }

// The first enabling puts the remembered name in the field and fetches today's table; later
// openings show the table as last fetched.
void LeaderBoardCtrl::OnEnable() {
    const bool first = !enabledOnce_;
    if (first) {
        enabledOnce_ = true;
        if (inputName) inputName->SetText(GameConfig::Of(scene()).settings.namePlayer.value_or(""));
        if (sendBtn) sendBtn->interactable = !scene().services().watchOnly;
        ClearLeaderBoard();
        Show(loading, true);
    }
    // A day asked for while the controller was off takes the place of the first fetch of today's
    // table, so the two do not compete for the list.
    if (!dailyWanted_.empty()) {
        const std::string wanted = std::move(dailyWanted_);
        // A moved-from string has no guaranteed content; clearing it makes sure the next enabling
        // does not show this day again.
        dailyWanted_.clear();
        ShowDaily(wanted, dailyName_);
    } else if (first) {
        SetBoard(DAY::TODAY, TodayBtn, dayChoose);
    }
}

void LeaderBoardCtrl::Update() {
    if (!inputName || !inputName->isFocused()) return;
    const InputState& in = scene().input();
    // The field is filtered only in frames with a key or pointer press, and only while it has the
    // focus.
    if (in.keyDownThisFrame || in.pointerDownThisFrame) inputName->SetText(convertToUnSign(inputName->text));
}

void LeaderBoardCtrl::Day() {
    // While the daily table is up, day still holds the last period, so comparing it alone would
    // ignore a click on that period's tab.
    if (day != DAY::TODAY || dailyShown_) SetBoard(DAY::TODAY, TodayBtn, dayChoose);
}
void LeaderBoardCtrl::Week() {
    if (day != DAY::WEEK || dailyShown_) SetBoard(DAY::WEEK, WeekBtn, weekChoose);
}
void LeaderBoardCtrl::Month() {
    if (day != DAY::MONTH || dailyShown_) SetBoard(DAY::MONTH, MonthBtn, MonthChoose);
}
void LeaderBoardCtrl::AllTime() {
    if (day != DAY::ALLTIME || dailyShown_) SetBoard(DAY::ALLTIME, AlltimeBtn, AllTimeChoose);
}

void LeaderBoardCtrl::SetBoard(DAY shown, Button* selectedBtn, const Sprite* selectedSprite) {
    if (dailyShown_) {
        // ClearLeaderBoard below does nothing until a period table has arrived, so it cannot be
        // relied on to remove daily rows.
        DestroyRows();
        dailyShown_ = false;
        if (checkedMark) checkedMark->SetActive(false);
    }
    day = shown;
    SetNormalColor();
    SetSelectedColor(selectedBtn, selectedSprite);
    setActiveBtn(false);
    ClearLeaderBoard();
    Show(loading, true);
    const LeaderBoardEnv env = Env();
    StartCoroutine(APILeaderBoard::GetUrl(env, APILeaderBoard::GetByDay(env, shown),
                                          [this](const std::optional<std::string>& reply) { TakeBoard(reply); }));
}

void LeaderBoardCtrl::TakeBoard(const std::optional<std::string>& reply) {
    if (dailyShown_) return;  // the Daily tab was chosen meanwhile
    // When parsing yields no table, data ends up empty and UpdateLeaderBoard merely ends the
    // loading state, leaving the list blank.
    data = HighScoreData::Parse(reply);
    UpdateLeaderBoard();
}

void LeaderBoardCtrl::DailyTable() {
    if (dailyShown_) return;
    const auto& stored = GameConfig::Of(scene()).settings.namePlayer;
    // Without dailyToday the day comes from the UTC clock, or from the scene's local time if no
    // such clock is provided. A name typed in the field wins over the remembered one.
    ShowDaily(dailyToday ? dailyToday() : APIDaily::IsoDate(scene().services().utcNow ? scene().services().utcNow()
                                                                                       : scene().LocalNow()),
              inputName && !inputName->text.empty() ? inputName->text : stored.value_or(""));
}

void LeaderBoardCtrl::ShowDaily(const std::string& dayText, const std::string& name) {
    dailyName_ = name;
    // While the controller is off only the wish is kept, and a later call replaces an earlier one.
    // OnEnable picks it up and calls back in here.
    if (!isActiveAndEnabled()) {
        dailyWanted_ = dayText;
        return;
    }
    DestroyRows();
    dailyShown_ = true;
    dailyDay_ = dayText;
    SetNormalColor();
    SetPicture(dailyBtn, dailyChoose);
    setActiveBtn(false);
    Show(loading, true);
    if (checkedMark) checkedMark->SetActive(false);
    const LeaderBoardEnv env = Env();
    StartCoroutine(APIDaily::Get(env, APIDaily::boardUrl(env, dayText, name), [this, dayText](const DailyReply& r) {
        // Requests can overlap when this is called again before the first answer: after asking for
        // day A and then day B, a late reply for A no longer matches dailyDay_ and is dropped.
        if (dailyShown_ && dailyDay_ == dayText) TakeDaily(r);
    }));
}

void LeaderBoardCtrl::TakeDaily(const DailyReply& reply) {
    // A failed request empties daily_, so an earlier day's rows cannot reappear under the new day.
    daily_ = reply.ok() ? DailyBoard::Parse(reply.body) : std::nullopt;
    UpdateDailyBoard();
}

// The day's rows as the service ranked them; when the player's own row is further down
// than the list reaches, it takes the list's last place with its own rank.
void LeaderBoardCtrl::UpdateDailyBoard() {
    DestroyRows();
    GameObject* list = scene().FindWithTag("Board");
    if (!daily_ || !playerData || !list) return EndLoadingBoard();
    if (checkedMark) checkedMark->SetActive(daily_->checked);
    std::vector<DailyRow> shown;
    const std::size_t room = kMaxDailyRows;
    // With ten rows and an own rank of 12, min(9, 10) is 9 and 12 > 9, so eight rows are copied
    // and the own row comes ninth. With four rows and an own rank of 5, all four are kept and the
    // own row is fifth. An own rank of 9 among ten rows is already within reach.
    const bool ownBelow = daily_->own && daily_->own->rank > static_cast<int>(std::min(room, daily_->rows.size()));
    for (const DailyRow& r : daily_->rows) {
        if (shown.size() + (ownBelow ? 1 : 0) >= room) break;
        shown.push_back(r);
    }
    if (ownBelow) shown.push_back(*daily_->own);
    for (const DailyRow& r : shown) {
        GameObject* row = scene().Instantiate(*playerData, &gameObject());
        _currentPlayer.push_back(row);
        row->SetParent(list, false);
        if (auto* widget = row->GetComponent<PlayerData>()) widget->Init(r.rank, r.name, r.score);
        // Rank and name must both match, so a row that shares only one of them with the player is
        // not highlighted.
        const bool own = daily_->own && r.rank == daily_->own->rank && r.name == daily_->own->name;
        if (own) {
            ownRow_ = row;
            if (auto* img = row->GetComponent<Image>(); img && ownRowPicture) img->sprite = ownRowPicture;
        }
    }
    EndLoadingBoard();
}

// Unlike ClearLeaderBoard this works without period data, and it resets ownRow_, which would
// otherwise point at a destroyed row.
void LeaderBoardCtrl::DestroyRows() {
    for (GameObject* row : _currentPlayer) scene().Destroy(row);
    _currentPlayer.clear();
    ownRow_ = nullptr;
}

void LeaderBoardCtrl::SetNormalColor() {
    SetPicture(dailyBtn, dailyNormal);
    SetPicture(TodayBtn, dayNormal);
    SetPicture(WeekBtn, weekNormal);
    SetPicture(MonthBtn, MonthNormal);
    SetPicture(AlltimeBtn, AllTimeNormal);
}

void LeaderBoardCtrl::SetSelectedColor(Button* selectedBtn, const Sprite* selectedSprite) {
    // Resetting all tabs has to come first, or it would overwrite the selected picture.
    SetNormalColor();
    SetPicture(selectedBtn, selectedSprite);
}

// Locking the tabs during a fetch keeps a second one from being started by a click. The send
// button is not part of this group.
void LeaderBoardCtrl::setActiveBtn(bool on) {
    for (Button* b : {TodayBtn, WeekBtn, MonthBtn, AlltimeBtn, dailyBtn})
        if (b) b->interactable = on;
}

void LeaderBoardCtrl::UpdateLeaderBoard() {
    if (!data) return EndLoadingBoard();
    const std::size_t count = data->point_top.size();
    // Rows already held are reused; new ones are made only up to the number needed.
    while (_currentPlayer.size() < kMaxRows) {
        const std::size_t n = _currentPlayer.size();
        // Growth stops at the smaller of count and kMaxRows: three entries and an empty list give
        // three rows, twenty entries give ten. The fill loop below relies on this when it indexes
        // _currentPlayer.
        if (count == 0 || n >= count) {
            if (n == 0) return EndLoadingBoard();
            break;
        }
        if (!playerData) return EndLoadingBoard();
        _currentPlayer.push_back(scene().Instantiate(*playerData, &gameObject()));
    }
    for (std::size_t i = 0; i < count && i < kMaxRows; ++i) {
        GameObject* row = _currentPlayer[i];
        GameObject* board = scene().FindWithTag("Board");
        if (!board) return EndLoadingBoard();
        row->SetParent(board, false);
        if (auto* widget = row->GetComponent<PlayerData>())
            widget->Init(static_cast<int>(i) + 1, data->point_top[i].player_name, data->point_top[i].point1);
    }
    EndLoadingBoard();
}

// The early returns of both update methods go through here as well; otherwise a failed load would
// leave the loading picture up and the tabs locked.
void LeaderBoardCtrl::EndLoadingBoard() {
    Show(loading, false);
    setActiveBtn(true);
}

void LeaderBoardCtrl::ClearLeaderBoard() {
    // Rows of a period table exist only after a reply has filled data, so without it there is
    // nothing of that kind to remove.
    if (_currentPlayer.empty() || !data) return;
    for (GameObject* row : _currentPlayer) scene().Destroy(row);
    _currentPlayer.clear();
}

void LeaderBoardCtrl::PutHighScore() {
    // CheckScore reads data without testing it, so a table must have been loaded before a score
    // can be sent.
    if (!data || scene().services().watchOnly) return;
    // Switched off before anything is sent, so a second press cannot submit the same score again.
    if (sendBtn) sendBtn->interactable = false;
    std::string name = inputName ? inputName->text : "";
    const int score = ScoreManager::Ins(scene()) ? ScoreManager::Ins(scene())->score : 0;
    if (!CheckScore(name, score)) return;
    if (dailyShown_) {
        // The score goes to the period tables: the shown period comes back after the send.
        DestroyRows();
        dailyShown_ = false;
        if (checkedMark) checkedMark->SetActive(false);
        // day holds only the period, so its tab and picture are looked up here to mark it as
        // selected again.
        const struct {
            DAY period;
            Button* button;
            const Sprite* chosen;
        } tabs[] = {{DAY::TODAY, TodayBtn, dayChoose},
                    {DAY::WEEK, WeekBtn, weekChoose},
                    {DAY::MONTH, MonthBtn, MonthChoose},
                    {DAY::ALLTIME, AlltimeBtn, AllTimeChoose}};
        for (const auto& t : tabs)
            if (t.period == day) SetSelectedColor(t.button, t.chosen);
    }
    Show(loading, true);
    // CheckScore has just remembered the name as typed, even an empty one; CheckName then replaces
    // an empty name with "Player", both in the settings and for the submission.
    name = CheckName(name);
    if (inputName) inputName->SetText(name);
    ClearLeaderBoard();
    const LeaderBoardEnv env = Env();
    // Whatever the submission's outcome, the shown period is fetched again.
    StartCoroutine(APILeaderBoard::PostUrl(env, APILeaderBoard::Save(env, 0, name, "", "", "", score, 0, 0),
                                           [this](const std::optional<std::string>&) {
                                               // The environment and day are read when the
                                               // submission answers, not when it was sent, so a
                                               // period chosen in between is the one fetched.
                                               const LeaderBoardEnv again = Env();
                                               StartCoroutine(APILeaderBoard::GetUrl(
                                                   again, APILeaderBoard::GetByDay(again, day),
                                                   [this](const std::optional<std::string>& reply) {
                                                       TakeBoard(reply);
                                                   }));
                                           }));
}

// A send is refused when the table already lists the same name (exactly, case counts)
// with a score at least as high; otherwise the typed name is remembered.
bool LeaderBoardCtrl::CheckScore(const std::string& name, int score) {
    // If the table lists "Max" with 500, sending 500 as "Max" is refused, while 501, or 500 as
    // "max", goes through.
    for (const HighScore& row : data->point_top)
        if (row.player_name == name && row.point1 >= score) return false;
    GameConfig::Of(scene()).settings.namePlayer = name;
    GameConfig::Of(scene()).Save();
    return true;
}

std::string LeaderBoardCtrl::CheckName(const std::string& name) {
    if (!name.empty()) return name;
    GameConfig::Of(scene()).settings.namePlayer = "Player";
    GameConfig::Of(scene()).Save();
    return "Player";
}

std::string LeaderBoardCtrl::convertToUnSign(const std::string& s) const {
    const UnicodeText* unicode = scene().services().unicode;
    // Without a Unicode service the name passes through unchanged. Filtering a name that is
    // already filtered gives the same text, so Update may repeat it freely.
    return unicode ? StripAccents(*unicode, s, NormalForm::D) : s;
}

LeaderBoardEnv LeaderBoardCtrl::Env() const { return LeaderBoardEnv::Of(scene(), leaderboard); }

}  // namespace zel
