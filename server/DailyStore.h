// Where the daily challenge keeps its checked scores: one row per accepted replay, with the
// score the service computed. An interface so the embedded SQLite file and a shared
// PostgreSQL database serve alike.
//
// Contract: Append is called by one thread at a time (the daily committer) and returns once
// its rows are durable, or throws StoreError and keeps none. BestOfDay may be called from
// any thread and sees committed rows only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dates.h"
#include "ScoreStore.h"

namespace zel::server {

struct DailyScore {
    std::int64_t id = 0;  // the order of saving, given by the store
    DayNumber day = 0;    // the challenge's day (UTC)
    std::string name;
    std::int32_t score = 0;
    std::int32_t placements = 0;
    std::string replayDigest;  // SHA-256 of day, name and replay: one replay counts once
};

class DailyStore {
public:
    virtual ~DailyStore() = default;
    // Fills in each row's id.
    virtual void Append(std::vector<DailyScore>& rows) = 0;
    // The best row of each name for `day` (highest score, earliest id among equals).
    virtual std::vector<DailyScore> BestOfDay(DayNumber day) = 0;
    // True when other programs write to the store too: boards are then read again now and
    // then instead of only following this program's own commits.
    virtual bool Shared() const { return false; }
};

}  // namespace zel::server
