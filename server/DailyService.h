// The daily challenge: one game a day on the same deals for everyone, its seed derived from a
// service secret so nobody knows tomorrow's in advance, and a table of scores the service has
// checked itself by replaying each game with the rules model. Transport-neutral: the HTTP
// layer hands it the query values or the form body and sends back the answer it gives.
//
//   GET  /daily/seed?day=YYYY-MM-DD         {"day": "...", "seed": N}; a later day than today
//                                           (the service's UTC date) is refused
//   POST /daily/save  day, name, replay, sign   the replay is checked on a bounded pool of
//                                           workers; {"day", "name", "score", "rank"}; the
//                                           claimed score is never read
//   GET  /daily/board?day=...&name=...      the best checked score of each name, highest
//                                           first, at most 100 rows, and the name's own row
#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "DailyStore.h"
#include "Signature.h"
#include "game/rules/PieceShape.h"

namespace zel::server {

struct DailyOptions {
    std::string secret;  // derives each day's seed; a setting, never logged
    SigningKeys keys;    // the saves are signed as the game signs its other posts
    std::vector<PieceShape> catalogue;
    std::function<DayNumber()> today;                 // the service's UTC date; default: the clock's
    std::function<void(const std::string&)> log;
    int workers = 2;                  // replays checked at once
    std::size_t queueLimit = 64;      // saves waiting for a worker before 503
    int savesPerNamePerDay = 30;      // more from one name for one day are refused (429)
    int daysLate = 7;                 // a game finished offline may be sent this many days later
};

struct DailyAnswer {
    int status = 200;
    std::string body;     // JSON
    int retryAfter = 0;   // seconds, for 429 and 503
};

inline constexpr std::size_t kMaxDailyBodyBytes = 512 * 1024;

class DailyService {
public:
    DailyService(DailyOptions options, DailyStore& store);
    ~DailyService();
    DailyService(const DailyService&) = delete;
    DailyService& operator=(const DailyService&) = delete;

    std::uint32_t SeedOf(DayNumber day) const;

    DailyAnswer Seed(std::string_view dayText) const;
    DailyAnswer Board(std::string_view dayText, std::string_view name);
    // Answers at once when the save is refused before its check; otherwise `done` is called
    // from a worker once the replay is checked and, if good, durably stored.
    void Save(std::string body, std::function<void(DailyAnswer)> done);

    // Days since 1970-01-01 on the UTC calendar.
    static DayNumber UtcToday();
    static std::string IsoDate(DayNumber day);

private:
    struct Job {
        std::string body;
        std::function<void(DailyAnswer)> done;
    };
    struct Pending;  // a checked score waiting for its commit
    struct DayBoard {
        std::unordered_map<std::string, DailyScore> best;  // by name
        // Every name's best, best first (higher score, then the earlier save): a name's rank
        // is found in log time, however many played that day.
        struct Place {
            std::int32_t score;
            std::int64_t id;
            std::string name;
        };
        struct Better {
            bool operator()(const Place& a, const Place& b) const {
                return a.score != b.score ? a.score > b.score : a.id != b.id ? a.id < b.id : a.name < b.name;
            }
        };
        __gnu_pbds::tree<Place, __gnu_pbds::null_type, Better, __gnu_pbds::rb_tree_tag,
                         __gnu_pbds::tree_order_statistics_node_update>
            order;
        std::set<std::string> digests;
        std::map<std::string, int> savesByName;
        std::int64_t loadedAt = -1;  // steady-clock seconds of the last full read (shared stores)
    };

    void Work();
    void Commit();
    DailyAnswer Check(const std::string& body);
    DayBoard& BoardOf(DayNumber day);  // with boardsMutex_ held
    void Add(DayBoard& b, const DailyScore& s);
    int RankOf(DayBoard& b, const std::string& name);
    DayNumber Today() const;

    DailyOptions options_;
    DailyStore& store_;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<Job> jobs_;
    bool stopping_ = false;  // under jobsMutex_
    std::vector<std::thread> workers_;

    std::mutex commitMutex_;
    std::condition_variable commitReady_;
    std::vector<Pending*> commitQueue_;
    bool committerStopping_ = false;  // under commitMutex_
    std::thread committer_;

    std::mutex boardsMutex_;
    std::map<DayNumber, DayBoard> boards_;
};

}  // namespace zel::server
