// Where the leaderboard keeps its scores. The service needs only these two operations, so a
// networked database can take the embedded SQLite file's place when one machine is not enough.
//
// Contract for every store:
// - Append is called by one thread at a time (the service's committer). It writes all the
//   given scores in one transaction and returns only once that transaction is durable; the
//   order of the vector is the order of saving. On failure it throws StoreError and none of
//   the scores is kept.
// - Tidy is called on that same thread, between two Appends.
// - BestPerName may be called from any thread, also while Append runs, and sees only
//   committed scores.
#pragma once

#include <cstdint>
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
};

// One row of a board: the best score a name reached in the window.
struct RankedScore {
    std::int32_t playerId = 0;
    std::string playerName;
    std::string key1;
    std::int32_t point1 = 0;

    friend bool operator==(const RankedScore&, const RankedScore&) = default;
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

    virtual void Append(const std::vector<Score>& scores) = 0;

    // For each player_name (compared byte for byte) among the scores with fromDay <= day < toDay:
    // its highest point1, from the earliest save that reached it. Rows ordered by point1
    // descending, equal point1 by that save's order; at most `limit` rows.
    virtual std::vector<RankedScore> BestPerName(DayNumber fromDay, DayNumber toDay, int limit) = 0;

    // For a store that other programs write to as well: a number that grows with every commit
    // by anyone, read fresh from the store, so that boards kept in memory can be dropped when
    // another instance saved. A board read after a mark was taken holds at least what that
    // mark counts. nullopt: this process is the only writer.
    virtual std::optional<std::int64_t> CommitMark() { return std::nullopt; }
    // True when CommitMark may say something (and costs a trip to the store).
    virtual bool SharedWithOtherWriters() const { return false; }

    // Returns when the store answers; throws StoreError (StoreUnavailable) when it does not.
    virtual void Ping() {}

    // Upkeep the store may do between commits, called by the committer once the savers of a
    // commit are answered and before it takes the next batch (SQLite copies its log back into
    // the file there); `savesWaiting` when more saves queued meanwhile, which would wait for
    // it. Never undoes a commit; a failure is the store's to retry later.
    virtual void Tidy(bool savesWaiting) { (void)savesWaiting; }
};

}  // namespace zel::server
