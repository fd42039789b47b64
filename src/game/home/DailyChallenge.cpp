// The daily challenge: asking for the day's seed, switching the board between the main
// game's keeper and the daily one's, and sending finished daily games (see DailyChallenge.h).
#include "game/home/DailyChallenge.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/common/Notice.h"
#include "game/config/GameSettings.h"
#include "game/grid/Grid.h"
#include "game/home/GameManager.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/record/GameKeeper.h"
#include "game/shape/ShapeStorage.h"
#include "protocol/Utf8Codec.h"

namespace zel {

namespace {

using nlohmann::json;

constexpr const char* kPendingPrefix = "pending-";
constexpr const char* kDailyGameKey = "zellora_daily_game";

// A line in the game's log.
void Tell(Scene& scene, bool error, const std::string& text) {
    if (Log* log = scene.services().log) error ? log->Error(text) : log->Info(text);
}

}  // namespace

std::string DailyRecord::ToJson() const {
    return json{{"best", best}, {"streak", streak}, {"lastDay", lastDay}, {"keptDay", keptDay}}.dump();
}

DailyRecord DailyRecord::FromJson(const std::string& text) {
    DailyRecord r;
    const auto doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return r;
    auto num = [&doc](const char* key, int& out) {
        if (auto it = doc.find(key); it != doc.end() && it->is_number_integer() && it->get<long long>() >= 0 &&
                                     it->get<long long>() <= 1000000000)
            out = static_cast<int>(it->get<long long>());
    };
    auto day = [&doc](const char* key, std::string& out) {
        if (auto it = doc.find(key); it != doc.end() && it->is_string() && !APIDaily::AddDays(it->get<std::string>(), 0).empty())
            out = it->get<std::string>();
    };
    num("best", r.best);
    num("streak", r.streak);
    day("lastDay", r.lastDay);
    day("keptDay", r.keptDay);
    return r;
}

int DailyRecord::StreakOn(const std::string& today) const {
    if (lastDay.empty()) return 0;
    return lastDay == today || lastDay == APIDaily::AddDays(today, -1) ? streak : 0;
}

void DailyChallenge::Awake() {
    const PreferenceStore& prefs = *scene().services().prefs;
    if (prefs.HasKey(DailyRecord::SAVE_KEY)) record_ = DailyRecord::FromJson(prefs.GetString(DailyRecord::SAVE_KEY));
    if (dailyKeeper) {
        dailyKeeper->saveKey = kDailyGameKey;
        dailyKeeper->endingKey = "zellora_daily_ending";
        dailyKeeper->folder = &Folder();
        dailyKeeper->replayPrefix = "daily-";
        dailyKeeper->onLost = [this](const std::string& replay, int score) { Lost(replay, score); };
    }
}

void DailyChallenge::Start() {
    LoadPending();
    ShowInfo();
    SendPending();  // a game finished while the service was away
}

void DailyChallenge::Update() {
    if (shownIn_ != scene().language().version()) ShowInfo();  // the player picked another language
    if (retryIn_ < 0) return;
    retryIn_ -= scene().time().deltaTime;
    if (retryIn_ < 0) SendPending();
}

TextFolder& DailyChallenge::Folder() {
    TextFolder* f = scene().services().daily;
    return f ? *f : memory_;
}

LeaderBoardEnv DailyChallenge::Env() const { return LeaderBoardEnv::Of(scene(), leaderboard); }

std::string DailyChallenge::TodayUtc() const {
    const Services& s = scene().services();
    return APIDaily::IsoDate(s.utcNow ? s.utcNow() : scene().LocalNow());
}

std::vector<std::string> DailyChallenge::PendingGames() const {
    std::vector<std::string> out;
    for (const auto& [name, text] : pending_) out.push_back(name);
    return out;
}

// The folder's writes may still be on their way to the disk: the games waiting are read
// from it once, at launch, and known in memory from then on.
void DailyChallenge::LoadPending() {
    for (const std::string& name : Folder().List())
        if (name.rfind(kPendingPrefix, 0) == 0) pending_[name] = Folder().Read(name);
}

void DailyChallenge::Daily() {
    if (asking_) return;
    if (gameManager && !gameManager->checkMain) {
        // The daily game is a main game: the first run's tutorial comes before it.
        Notice::Post(scene(), N_("Play the tutorial first"));
        return;
    }
    if (active_ && dailyKeeper && dailyKeeper->CanContinue()) {
        if (Home) Home->SetActive(false);
        return;
    }
    const std::string today = TodayUtc();
    if (!Env().usable()) {
        // Today's game, once dealt, goes on without the service; a new one needs its seed.
        if (!ContinueKept(today)) Notice::Post(scene(), kNeedsLeaderboard);
        return;
    }
    AskSeed(today, true);
}

void DailyChallenge::AskSeed(const std::string& day, bool mayStepBack) {
    asking_ = true;
    const LeaderBoardEnv env = Env();
    StartCoroutine(APIDaily::Get(env, APIDaily::seedUrl(env, day), [this, day, mayStepBack](const DailyReply& r) {
        TakeSeed(day, mayStepBack, r);
    }));
}

void DailyChallenge::TakeSeed(const std::string& asked, bool mayStepBack, const DailyReply& reply) {
    asking_ = false;
    if (reply.ok()) {
        SendPending();  // the service answers again
        if (const auto s = DailySeed::Parse(reply.body)) {
            if (!ContinueKept(s->day)) Begin(s->day, s->seed);
            return;
        }
        Tell(scene(), true, "daily: the seed's answer does not read: " + CutUtf8(reply.body, 200));
        Notice::Post(scene(), kNeedsLeaderboard);
        return;
    }
    if (reply.reached && reply.status == 400 && mayStepBack) {
        // This device's date is ahead of the service's (a time zone ahead of UTC at the
        // turn of the day, or a clock set forward): the service's today is the day before.
        AskSeed(APIDaily::AddDays(asked, -1), false);
        return;
    }
    if (reply.reached) Tell(scene(), true, "daily: the seed of " + asked + " was refused: " + reply.error());
    if (!ContinueKept(asked)) Notice::Post(scene(), kNeedsLeaderboard);
}

bool DailyChallenge::ContinueKept(const std::string& day) {
    if (!dailyKeeper || record_.keptDay != day) return false;
    EnterDaily();
    if (!dailyKeeper->CanContinue()) {
        LeaveDaily();
        return false;
    }
    dailyKeeper->Continue();
    day_ = day;
    if (Home) Home->SetActive(false);
    return true;
}

void DailyChallenge::EnterDaily() {
    if (active_ || !dailyKeeper) return;
    if (mainKeeper) mainKeeper->Suspend();
    if (grid) grid->keeper = dailyKeeper;
    if (tray) tray->keeper = dailyKeeper;
    if (badge) badge->SetActive(true);
    active_ = true;
}

void DailyChallenge::LeaveDaily() {
    if (!active_) return;
    if (dailyKeeper) dailyKeeper->Suspend();
    if (grid) grid->keeper = mainKeeper;
    if (tray) tray->keeper = mainKeeper;
    if (badge) badge->SetActive(false);
    active_ = false;
}

void DailyChallenge::Begin(const std::string& day, std::uint32_t seed) {
    EnterDaily();
    day_ = day;
    record_.keptDay = day;
    if (dailyKeeper) dailyKeeper->replayPrefix = "daily-" + day + "-";
    SaveRecord();
    // The deal starts from the day's seed, untouched, as the service replays it: the replay
    // then begins "seed SEED 0" and "tap Play".
    scene().services().random->Restore(seed, 0);
    // The game manager's Play with this keeper recording: a game from an earlier day still
    // kept in the slot ends here.
    if (gameManager) gameManager->PlayDaily(dailyKeeper);
    Tell(scene(), false, "daily: the game of " + day + " starts");
}

void DailyChallenge::Lost(const std::string& replay, int score) {
    const std::string day = day_;
    record_.keptDay.clear();
    record_.best = std::max(record_.best, score);
    if (record_.lastDay != day) {
        record_.streak = record_.lastDay == APIDaily::AddDays(day, -1) ? record_.streak + 1 : 1;
        record_.lastDay = day;
    }
    SaveRecord();
    ShowInfo();
    // The daily replays are kept for the latest days only (on the page they live in the
    // preference store).
    std::vector<std::string> replays;
    for (const std::string& name : Folder().List())
        if (name.rfind("daily-", 0) == 0) replays.push_back(name);
    std::sort(replays.begin(), replays.end());
    for (std::size_t i = 0; i + kReplaysKept < replays.size(); ++i) Folder().Remove(replays[i]);
    if (replay.empty()) {
        Tell(scene(), true, "daily: the game of " + day + " has no replay to send");
        return;
    }
    const auto& stored = GameConfig::Of(scene()).settings.namePlayer;
    const std::string name = stored && !stored->empty() ? *stored : "Player";
    // Named by the day and this launch's game count, made unique on the folder.
    std::string file;
    for (int n = static_cast<int>(pending_.size()) + 1; file.empty() || pending_.count(file); ++n)
        file = Folder().NameForNew(std::string(kPendingPrefix) + day + "-" + std::to_string(n) + ".txt");
    const std::string text = json{{"day", day}, {"name", name}, {"replay", replay}}.dump();
    pending_[file] = text;
    if (!Folder().Write(file, text)) Tell(scene(), true, "daily: could not keep the game of " + day + " to send");
    retryIn_ = -1;
    SendPending();
}

void DailyChallenge::SendPending() {
    if (sending_ || !Env().usable()) return;
    const std::vector<std::string> files = PendingGames();
    if (files.empty()) {
        retryIn_ = -1;
        return;
    }
    const std::string file = files.front();
    const auto doc = json::parse(pending_[file], nullptr, false);
    const bool usable = doc.is_object() && doc.contains("day") && doc["day"].is_string() && doc.contains("name") &&
                        doc["name"].is_string() && doc.contains("replay") && doc["replay"].is_string();
    if (!usable) {
        Tell(scene(), true, "daily: " + file + " does not read back; it is dropped");
        Drop(file);
        return SendPending();
    }
    sending_ = true;
    const LeaderBoardEnv env = Env();
    const Form form = APIDaily::Save(env, doc["day"].get<std::string>(), doc["name"].get<std::string>(),
                                     doc["replay"].get<std::string>());
    StartCoroutine(APIDaily::Post(env, form, [this, file](const DailyReply& r) { TakeSaved(file, r); }));
}

void DailyChallenge::TakeSaved(const std::string& file, const DailyReply& reply) {
    sending_ = false;
    if (reply.ok()) {
        Drop(file);
        lastSaved_ = DailySaved::Parse(reply.body);
        if (lastSaved_) {
            Tell(scene(), false, "daily: the game of " + lastSaved_->day + " is checked: score " +
                                     std::to_string(lastSaved_->score) + ", rank " + std::to_string(lastSaved_->rank));
            if (board) board->ShowDaily(lastSaved_->day, lastSaved_->name);
        }
        return SendPending();
    }
    if (reply.retryLater()) {
        retryIn_ = kRetrySeconds;  // kept; offered again later
        return;
    }
    // Refused for good (another day's deals, a game that does not check out): never sent again.
    Tell(scene(), true, "daily: the service refused " + file + ": " + reply.error());
    Notice::Post(scene(), N_("The daily game was not accepted"));
    Drop(file);
    SendPending();
}

void DailyChallenge::Drop(const std::string& file) {
    pending_.erase(file);
    Folder().Remove(file);
}

void DailyChallenge::ShowInfo() {
    if (!info) return;
    const int streak = record_.StreakOn(TodayUtc());
    // In the player's language, its numbers grouped its way.
    const Language& language = scene().language();
    shownIn_ = language.version();
    std::string text = record_.best > 0 ? FillIn(language.Tr(N_("Best %s")), std::to_string(record_.best))
                                        : language.Tr(N_("A new game every day"));
    if (streak > 0)
        text += "  -  " + FillIn(language.TrPlural("%d day", "%d days in a row", static_cast<unsigned long>(streak)),
                                 std::to_string(streak));
    info->text = text;
    info->translate = false;
    info->number = true;
}

void DailyChallenge::SaveRecord() {
    PreferenceStore& prefs = *scene().services().prefs;
    prefs.SetString(DailyRecord::SAVE_KEY, record_.ToJson());
    prefs.Save();
}

}  // namespace zel
