// Where the leaderboard keeps its scores. The service needs only these two operations, so a
// networked database can take the embedded SQLite file's place when one machine is not enough.
//
// Contract for every store:
// - Append is called by one thread at a time (the service's committer). It writes all the
//   given scores in one transaction and returns only once that transaction is durable; the
//   order of the vector is the order of saving. It returns each score's place in the store's
//   order of saving (the `order` a board ranks equal points by). On failure it throws
//   StoreError and none of the scores is kept.
// - Tidy is called on that same thread, between two Appends.
// - BestPerName may be called from any thread, also while Append runs, and sees only
//   committed scores.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dates.h"

namespace zel::server {

struct Score {
    std::int32_t playerId = 0;
    std::string playerName;
    std::string key1, key2, key3;
    std::int32_t point1 = 0, point2 = 0, point3 = 0;
    DayNumber day = 0;  // the service's date when it was saved
    std::int64_t order = 0;  // its place in the store's order of saving, once stored
};

// One row of a board: the best score a name reached in the window.
struct RankedScore {
    std::int32_t playerId = 0;
    std::string playerName;
    std::string key1;
    std::int32_t point1 = 0;
    std::int64_t order = 0;  // the place of that save in the store's order of saving

    // What the game sees: rows are alike whatever the store's bookkeeping says.
    friend bool operator==(const RankedScore& a, const RankedScore& b) {
        return a.playerId == b.playerId && a.playerName == b.playerName && a.key1 == b.key1 && a.point1 == b.point1;
    }
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store cannot be reached right now (a networked database restarting, say); the same call
// may work a moment later. Nothing was kept.
class StoreUnavailable : public StoreError {
public:
    using StoreError::StoreError;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    virtual std::vector<std::int64_t> Append(const std::vector<Score>& scores) = 0;

    // For each player_name (compared byte for byte) among the scores with fromDay <= day < toDay:
    // its highest point1, from the earliest save that reached it. Rows ordered by point1
    // descending, equal point1 by that save's order; at most `limit` rows.
    virtual std::vector<RankedScore> BestPerName(DayNumber fromDay, DayNumber toDay, int limit) = 0;

    // For a store that other programs write to as well: from now on, `committed` is called (on
    // a thread of the store's) with the scores that others commit, `order` set, each once it
    // is visible to BestPerName; a score may come more than once, and beside others' scores
    // of the same moment in any order. `lost` is called when some may have been missed (the
    // feed broke and is back): boards kept in memory must then be read again. Called once,
    // before any board is read. A store with no other writer does nothing.
    virtual void FollowOthers(std::function<void(const std::vector<Score>&)> committed, std::function<void()> lost) {
        (void)committed;
        (void)lost;
    }

    // Returns when the store answers; throws StoreError (StoreUnavailable) when it does not.
    virtual void Ping() {}

    // Upkeep the store may do between commits, called by the committer once the savers of a
    // commit are answered and before it takes the next batch (SQLite copies its log back into
    // the file there); `savesWaiting` when more saves queued meanwhile, which would wait for
    // it. Never undoes a commit; a failure is the store's to retry later.
    virtual void Tidy(bool savesWaiting) { (void)savesWaiting; }
};

}  // namespace zel::server
