// The daily challenge's seed, checks, commits and table.
#include "DailyService.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "FormBody.h"
#include "game/record/Replay.h"
#include "protocol/Calendar.h"
#include "protocol/LeaderboardRules.h"
#include "game/rules/ReplayCheck.h"

namespace zel::server {
namespace {

using json = nlohmann::json;

// How stale a board of a shared store may be before it is read again.
constexpr std::int64_t kSharedBoardSeconds = 1;

// Builds every refusal in the same shape, a JSON object with one "error" text. A retryAfter left
// at 0 means the answer suggests no waiting time.
DailyAnswer Refuse(int status, const std::string& why, int retryAfter = 0) {
    return {status, json{{"error", why}}.dump(), retryAfter};
}

// Whole seconds on the steady clock, which does not jump when the system time is set, so the age
// of a board cannot turn negative or leap ahead.
std::int64_t SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each digest byte becomes two lowercase hex digits, high half first (0x3F gives "3f"), so a
// SHA-256 digest is a text of 64 characters.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) out += kHex[digest[i] >> 4], out += kHex[digest[i] & 0xF];
    return out;
}

// "YYYY-MM-DD" exactly.
std::optional<DayNumber> ParseIsoDay(std::string_view text) {
    // Stricter than ParseDate, which takes "2025-3-7": here that text fails on its length of 8. A
    // text such as "2025-02-30" has the right shape, so it is left to ParseDate to reject it as no
    // real date.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return ParseDate(text);
}

}  // namespace

// Lives on the stack of the worker that runs Check, while commitQueue_ holds only a pointer to it.
// The worker must therefore not leave Check before `done` is set. `done`, `failed` and the waiting
// on `ready` are guarded by commitMutex_.
struct DailyService::Pending {
    DailyScore score;
    bool done = false;
    bool failed = false;
    std::condition_variable ready;
};

// The options are checked before any thread starts, because an exception thrown while a
// std::thread member is still joinable would end the program. At least one worker runs even when
// the setting is 0 or negative, otherwise queued saves would wait forever.
DailyService::DailyService(DailyOptions options, DailyStore& store) : options_(std::move(options)), store_(store) {
    if (options_.secret.size() < 16) throw std::runtime_error("the daily secret must be at least 16 characters");
    if (options_.catalogue.empty()) throw std::runtime_error("the daily challenge needs the shape catalogue");
    for (int i = 0; i < std::max(1, options_.workers); ++i) workers_.emplace_back([this] { Work(); });
    committer_ = std::thread([this] { Commit(); });
}

// The order matters. The workers stop first, and they empty jobs_ before they return; a worker
// inside Check may still be waiting for its commit, so the committer has to run until the last
// worker is joined. Stopping the committer first could leave a worker waiting for good.
DailyService::~DailyService() {
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    for (std::thread& t : workers_) t.join();
    {
        std::lock_guard<std::mutex> lock(commitMutex_);
        committerStopping_ = true;
    }
    commitReady_.notify_all();
    committer_.join();
}

// Whole days since the epoch, as the division drops the time of day: second 86399 is still day 0,
// second 86400 is day 1.
DayNumber DailyService::UtcToday() { return static_cast<DayNumber>(std::time(nullptr) / 86400); }

std::string DailyService::IsoDate(DayNumber day) { return IsoDayText(day); }

DayNumber DailyService::Today() const { return options_.today ? options_.today() : UtcToday(); }

// The result depends only on the secret and the day, so it needs no storage and is the same after
// a restart. Changing the secret or the message text changes the seed of every day, and Check
// would then refuse replays played on the old seeds.
std::uint32_t DailyService::SeedOf(DayNumber day) const {
    // HMAC-SHA-256 of the day under the secret: anyone can check a past day's deals, nobody
    // can work out a coming day's without the secret.
    const std::string message = "zellora daily " + IsoDate(day);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), options_.secret.data(), static_cast<int>(options_.secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
    // The first four bytes, most significant first, so the seed does not depend on the machine's
    // byte order: 01 02 03 04 gives 0x01020304, which is 16909060.
    return static_cast<std::uint32_t>(mac[0]) << 24 | static_cast<std::uint32_t>(mac[1]) << 16 |
           static_cast<std::uint32_t>(mac[2]) << 8 | mac[3];
}

DailyAnswer DailyService::Seed(std::string_view dayText) const {
    const auto day = ParseIsoDay(dayText);
    if (!day) return Refuse(400, "day must be YYYY-MM-DD");
    // Answering for a later day would give away its deals before it starts. Past days have no
    // lower limit here.
    if (*day > Today()) return Refuse(400, "that day's challenge has not started yet");
    return {200, json{{"day", IsoDate(*day)}, {"seed", SeedOf(*day)}}.dump()};
}

// Reads a day from the store on first use. A store of this program alone is not read again, since
// Commit adds its own rows; a shared one is read again once the last read is a second old (loaded
// at 100, read again from 101). The rows are merged into the board, not swapped for it, so the
// digests and the counts per name survive.
DailyService::DayBoard& DailyService::BoardOf(DayNumber day) {
    DayBoard& b = boards_[day];
    const bool stale = b.loadedAt < 0 || (store_.Shared() && SteadySeconds() - b.loadedAt >= kSharedBoardSeconds);
    if (stale) {
        for (const DailyScore& s : store_.BestOfDay(day)) Add(b, s);
        // Set only after the read has succeeded: if BestOfDay throws, the board still counts as
        // stale and the next call tries again.
        b.loadedAt = SteadySeconds();
    }
    return b;
}

// Takes rows in any order and takes the same row twice without harm, which the repeated reads in
// BoardOf rely on. The digest is kept even when the score does not beat the name's best. `best`
// and `order` must change together, as RankOf looks up in one the key it built from the other.
void DailyService::Add(DayBoard& b, const DailyScore& s) {
    b.digests.insert(s.replayDigest);
    auto it = b.best.find(s.name);
    if (it != b.best.end()) {
        // The kept row stays when its score is higher, or when the scores are equal and it was
        // saved no later. With 700 under id 5 kept, 700 under id 9 changes nothing, while 800
        // under id 9 replaces it.
        if (it->second.score > s.score || (it->second.score == s.score && it->second.id <= s.id)) return;
        // The old place is erased while `best` still holds the score and id that make up its key;
        // after the next assignment it could no longer be found.
        b.order.erase({it->second.score, it->second.id, s.name});
    }
    b.best[s.name] = s;
    b.order.insert({s.score, s.id, s.name});
}

// order_of_key counts the places strictly ahead, so the leader gets 0 + 1 = 1. A result of 0 means
// the name has no score on this board. Call it with boardsMutex_ held.
int DailyService::RankOf(DayBoard& b, const std::string& name) {
    const auto it = b.best.find(name);
    if (it == b.best.end()) return 0;
    return static_cast<int>(b.order.order_of_key({it->second.score, it->second.id, name})) + 1;
}

DailyAnswer DailyService::Board(std::string_view dayText, std::string_view name) {
    const auto day = ParseIsoDay(dayText);
    if (!day) return Refuse(400, "day must be YYYY-MM-DD");
    if (*day > Today()) return Refuse(400, "that day's challenge has not started yet");
    try {
        std::lock_guard<std::mutex> lock(boardsMutex_);
        DayBoard& b = BoardOf(*day);
        // Ranked over the whole board, not just the rows sent, so a name far below the last listed
        // row still learns its place.
        const int own = RankOf(b, std::string(name));
        json rows = json::array();
        std::size_t rank = 0;
        for (auto p = b.order.begin(); p != b.order.end() && rank < static_cast<std::size_t>(kBoardRows); ++p)
            rows.push_back({{"rank", ++rank}, {"name", p->name}, {"score", p->score}});
        json answer{{"day", IsoDate(*day)}, {"checked", true}, {"rows", rows}};
        if (own > 0) {
            const DailyScore& s = b.best.find(std::string(name))->second;
            answer["own"] = {{"rank", own}, {"name", s.name}, {"score", s.score}};
        }
        // The replace handler is needed because dump throws by default on text that is not valid
        // UTF-8; one odd name in the store would otherwise cost the whole table.
        return {200, answer.dump(-1, ' ', false, json::error_handler_t::replace)};
    } catch (const StoreError& e) {
        if (options_.log) options_.log(std::string("daily board: ") + e.what());
        return Refuse(503, "the scores cannot be read just now", 2);
    }
}

void DailyService::Save(std::string body, std::function<void(DailyAnswer)> done) {
    if (body.size() > kMaxDailyBodyBytes) return done(Refuse(413, "a daily save is at most 512 KiB"));
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        // A full queue refuses at once instead of growing, which bounds the memory held by waiting
        // bodies.
        if (jobs_.size() >= options_.queueLimit) {
            // The lock is released before answering: `done` may be slow.
        } else {
            jobs_.push_back({std::move(body), std::move(done)});
            jobsReady_.notify_one();
            return;
        }
    }
    done(Refuse(503, "too many games are being checked; try again shortly", 1));
}

void DailyService::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // The wait ends with an empty queue only when stopping, so jobs accepted earlier are
            // still checked and answered before the worker leaves.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without jobsMutex_, so other workers can take jobs and Save can queue more during a
        // long replay check.
        job.done(Check(job.body));
    }
}

// The cheap checks come first and the replay last, since replaying a game is the costly step.
// boardsMutex_ is let go before the replay and the commit: Commit needs it to add the row, so
// holding it while waiting would block both threads.
DailyAnswer DailyService::Check(const std::string& body) {
    const FormFields form = ParseForm(body);
    if (!form.error.empty()) return Refuse(400, form.error);
    for (const char* field : {"day", "name", "replay", "sign"})
        if (!form.values.count(field)) return Refuse(400, std::string("missing field ") + field);
    // The four required names were found above, so a size of 4 means there is nothing else in the
    // form.
    if (form.values.size() != 4) return Refuse(400, "a daily save holds day, name, replay and sign only");
    const std::string& dayText = form.values.find("day")->second;
    const std::string& name = form.values.find("name")->second;
    const std::string& replayText = form.values.find("replay")->second;
    const std::string expected = SignFields(options_.keys, {dayText, name, replayText});
    if (!SignatureMatches(expected, form.values.find("sign")->second)) return Refuse(403, "bad signature");
    const auto day = ParseIsoDay(dayText);
    if (!day) return Refuse(400, "day must be YYYY-MM-DD");
    const DayNumber today = Today();
    if (*day > today) return Refuse(400, "that day's challenge has not started yet");
    // With 7 days allowed and today being day 100, days 93 to 100 are open and day 92 is closed.
    if (*day < today - options_.daysLate) return Refuse(400, "that day's challenge is closed");
    const auto chars = Utf8Length(name);
    if (!chars || *chars == 0 || *chars > kMaxNameChars) return Refuse(400, "a name is 1 to 40 characters of UTF-8");
    // The cast matters where char is signed: the bytes of a multi-byte character would be negative
    // there and count as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return Refuse(400, "a name has no control characters");

    // The line breaks keep the parts apart: the day has a fixed length and the name has just been
    // checked to hold no control characters, so different fields cannot join into the same text.
    const std::string digest = Sha256Hex(dayText + '\n' + name + '\n' + replayText);
    {
        std::lock_guard<std::mutex> lock(boardsMutex_);
        try {
            DayBoard& b = BoardOf(*day);
            if (b.digests.count(digest)) {
                // The same game sent again (a retry after a lost answer): answered, not counted twice.
                const auto it = b.best.find(name);
                // This is the name's best score of the day, which may come from another game than
                // the one sent again.
                const int score = it != b.best.end() ? it->second.score : 0;
                return {200, json{{"day", IsoDate(*day)}, {"name", name}, {"score", score}, {"rank", RankOf(b, name)},
                                  {"again", true}}.dump(-1, ' ', false, json::error_handler_t::replace)};
            }
            // Counted before the replay is checked, so games refused further down use up the
            // allowance too. With a limit of 30 the 31st is refused. The count is held in memory
            // only.
            if (++b.savesByName[name] > options_.savesPerNamePerDay)
                return Refuse(429, "too many games from this name today", 3600);
        } catch (const StoreError& e) {
            if (options_.log) options_.log(std::string("daily save: ") + e.what());
            return Refuse(503, "the scores cannot be read just now", 2);
        }
    }

    Replay replay;
    if (std::string why = Replay::Parse(replayText, replay); !why.empty()) return Refuse(422, "the replay: " + why);
    // The seed ties the game to its day: a replay of another day's deals fails here even though
    // its fields are signed correctly.
    if (replay.seed != SeedOf(*day) || replay.draws != 0) return Refuse(422, "the replay is not that day's deals");
    if (replay.afterTutorial) return Refuse(422, "a daily game starts from nothing");
    const ReplayVerdict v = CheckReplay(replay, options_.catalogue);
    if (!v.accepted) return Refuse(422, "the replay: " + v.reason);
    if (!v.over) return Refuse(422, "the replay does not reach the end of its game");

    Pending p;
    // The score and placements come from the verdict, not from the sender. The id stays 0 until
    // the store fills it in during Append.
    p.score = {0, *day, name, v.score, v.placements, digest};
    {
        std::unique_lock<std::mutex> lock(commitMutex_);
        commitQueue_.push_back(&p);
        commitReady_.notify_one();
        // The wait releases commitMutex_, which the committer needs to take the queue and later to
        // set `done`. The predicate also covers wake-ups without cause.
        p.ready.wait(lock, [&p] { return p.done; });
    }
    // A failed row was not added to the board, so its digest is not known there and sending the
    // game again goes through the full check.
    if (p.failed) return Refuse(503, "the score could not be stored just now; send it again", 2);
    std::lock_guard<std::mutex> lock(boardsMutex_);
    DayBoard& b = boards_[*day];
    // Commit adds the row to the board before it sets `done`, so the rank already takes this game
    // into account. The rank belongs to the name's best score, while the score shown is this
    // game's.
    return {200, json{{"day", IsoDate(*day)}, {"name", name}, {"score", v.score}, {"rank", RankOf(b, name)}}.dump(
                     -1, ' ', false, json::error_handler_t::replace)};
}

// Group commit: every checked score waiting when a commit starts shares its sync.
void DailyService::Commit() {
    for (;;) {
        std::vector<Pending*> batch;
        {
            std::unique_lock<std::mutex> lock(commitMutex_);
            commitReady_.wait(lock, [this] { return committerStopping_ || !commitQueue_.empty(); });
            if (commitQueue_.empty()) return;
            // Takes the whole queue in one step and leaves an empty one, so workers can queue
            // further scores while the store writes.
            batch.swap(commitQueue_);
        }
        std::vector<DailyScore> rows;
        for (Pending* p : batch) rows.push_back(p->score);
        bool failed = false;
        try {
            // Append writes each row's id into `rows`, and Add needs those ids to order equal
            // scores. The batch succeeds or fails as a whole.
            store_.Append(rows);
        } catch (const StoreError& e) {
            failed = true;
            if (options_.log) options_.log(std::string("daily commit: ") + e.what());
        }
        if (!failed) {
            std::lock_guard<std::mutex> lock(boardsMutex_);
            for (const DailyScore& r : rows) Add(boards_[r.day], r);
        }
        std::lock_guard<std::mutex> lock(commitMutex_);
        for (Pending* p : batch) {
            p->done = true;
            p->failed = failed;
            // Notified with commitMutex_ still held: a worker cannot return from its wait, and so
            // destroy its Pending, until this loop has finished with the batch.
            p->ready.notify_all();
        }
    }
}

}  // namespace zel::server
