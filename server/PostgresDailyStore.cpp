// Daily scores on PostgreSQL through libpq: parameters always bound, never spliced into SQL;
// a lost connection is opened again on the next call.
#include "PostgresDailyStore.h"

#include <libpq-fe.h>

#include <memory>

namespace zel::server {
namespace {


using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Sends one statement and hands back its result, or throws unless the status is exactly `want`:
// PGRES_TUPLES_OK for a SELECT or an INSERT with RETURNING, PGRES_COMMAND_OK for the rest. With n
// == 0 `values` is not read and may be null.
ResultPtr Run(pg_conn* c, const char* sql, int n, const char* const* values, const char* what, ExecStatusType want) {
    ResultPtr r(n ? PQexecParams(c, sql, n, nullptr, values, nullptr, nullptr, 0) : PQexec(c, sql), PQclear);
    if (!r || PQresultStatus(r.get()) != want) {
        const std::string why = PQerrorMessage(c);
        // The connection's state picks the exception: StoreUnavailable when it is gone, StoreError
        // when the server is still there but refused the statement.
        if (PQstatus(c) != CONNECTION_OK) throw StoreUnavailable(std::string(what) + ": " + why);
        throw StoreError(std::string(what) + ": " + why);
    }
    return r;
}

}  // namespace

PostgresDailyStore::PostgresDailyStore(const std::string& url) : url_(url) {
    std::lock_guard<std::mutex> lock(mutex_);
    Connect();
}

PostgresDailyStore::~PostgresDailyStore() { PQfinish(conn_); }

// Callers hold mutex_, since one libpq connection must not be used by two threads at once.
// PQstatus only knows what the last use found, so a connection that dropped while idle passes the
// check, the next statement throws StoreUnavailable, and the call after that reconnects.
void PostgresDailyStore::Connect() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
    PQfinish(conn_);
    conn_ = PQconnectdb(url_.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK)
        throw StoreUnavailable(std::string("cannot reach the daily scores' database: ") + (conn_ ? PQerrorMessage(conn_) : ""));
    // Without this, libpq prints notices to stderr, such as the one IF NOT EXISTS raises when the
    // table is already there.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    // A session setting, so each new connection needs it again.
    Run(conn_, "SET synchronous_commit = on", 0, nullptr, "cannot make commits durable", PGRES_COMMAND_OK);
    // Two instances starting at once must not both create the table.
    Run(conn_, "BEGIN", 0, nullptr, "cannot create the daily table", PGRES_COMMAND_OK);
    // Held until the transaction ends: a second instance waits here until COMMIT, then finds the
    // table and index in place.
    Run(conn_, "SELECT pg_advisory_xact_lock(7350211)", 0, nullptr, "cannot create the daily table", PGRES_TUPLES_OK);
    for (const char* sql : {"CREATE TABLE IF NOT EXISTS daily_scores (id BIGSERIAL PRIMARY KEY, day INTEGER NOT NULL, "
                            "name TEXT NOT NULL, score INTEGER NOT NULL, placements INTEGER NOT NULL, "
                            "replay_digest TEXT NOT NULL)",
                            "CREATE INDEX IF NOT EXISTS daily_by_day_name ON daily_scores (day, name, score DESC, id)"})
        Run(conn_, sql, 0, nullptr, "cannot create the daily table", PGRES_COMMAND_OK);
    Run(conn_, "COMMIT", 0, nullptr, "cannot create the daily table", PGRES_COMMAND_OK);
}

// Stores all rows or none, in one transaction, and writes each new id back into its row; use the
// ids only after a normal return.
void PostgresDailyStore::Append(std::vector<DailyScore>& rows) {
    if (rows.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Connect();
    Run(conn_, "BEGIN", 0, nullptr, "cannot start a daily commit", PGRES_COMMAND_OK);
    try {
        for (DailyScore& r : rows) {
            // These strings must outlive the Run call, because `values` holds only pointers into
            // them.
            const std::string day = std::to_string(r.day), score = std::to_string(r.score),
                              placements = std::to_string(r.placements);
            const char* values[] = {day.c_str(), r.name.c_str(), score.c_str(), placements.c_str(), r.replayDigest.c_str()};
            const ResultPtr res = Run(conn_,
                                      "INSERT INTO daily_scores (day, name, score, placements, replay_digest) "
                                      "VALUES ($1, $2, $3, $4, $5) RETURNING id",
                                      5, values, "cannot add a daily score", PGRES_TUPLES_OK);
            r.id = std::strtoll(PQgetvalue(res.get(), 0, 0), nullptr, 10);
        }
        Run(conn_, "COMMIT", 0, nullptr, "cannot commit daily scores", PGRES_COMMAND_OK);
    } catch (...) {
        // Not through Run, whose exception would replace the one being rethrown.
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

// DISTINCT ON keeps the first row of each name in the sort order, so the highest score, and on a
// tie the lowest id: 50 (id 3), 80 (id 7) and 80 (id 9) give id 7. Rows come back ordered by name,
// not by score; a day without scores gives an empty vector.
std::vector<DailyScore> PostgresDailyStore::BestOfDay(DayNumber day) {
    std::lock_guard<std::mutex> lock(mutex_);
    Connect();
    const std::string d = std::to_string(day);
    const char* values[] = {d.c_str()};
    const ResultPtr res = Run(conn_,
                              "SELECT DISTINCT ON (name) id, name, score, placements, replay_digest FROM daily_scores "
                              "WHERE day = $1 ORDER BY name, score DESC, id",
                              1, values, "cannot read daily scores", PGRES_TUPLES_OK);
    std::vector<DailyScore> out;
    for (int i = 0; i < PQntuples(res.get()); ++i) {
        DailyScore r;
        r.id = std::strtoll(PQgetvalue(res.get(), i, 0), nullptr, 10);
        r.day = day;
        r.name.assign(PQgetvalue(res.get(), i, 1), static_cast<std::size_t>(PQgetlength(res.get(), i, 1)));
        r.score = static_cast<std::int32_t>(std::strtol(PQgetvalue(res.get(), i, 2), nullptr, 10));
        r.placements = static_cast<std::int32_t>(std::strtol(PQgetvalue(res.get(), i, 3), nullptr, 10));
        r.replayDigest.assign(PQgetvalue(res.get(), i, 4), static_cast<std::size_t>(PQgetlength(res.get(), i, 4)));
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace zel::server
