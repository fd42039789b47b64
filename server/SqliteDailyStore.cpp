// Daily scores on SQLite: prepared statements only, one transaction per batch.
#include "SqliteDailyStore.h"

#include <sqlite3.h>

namespace zel::server {
namespace {

// Keeps daily scores in one SQLite table and reads back each name's best row of a day. Writing and
// reading share a single connection, and the mutex is held for the whole of either. An append
// stores its batch in one transaction and writes the new ids into the caller's rows. SQLite
// failures that are checked become a StoreError carrying SQLite's own message.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS daily_scores (
  id            INTEGER PRIMARY KEY,
  day           INTEGER NOT NULL,
  name          TEXT    NOT NULL,
  score         INTEGER NOT NULL,
  placements    INTEGER NOT NULL,
  replay_digest TEXT    NOT NULL
);
CREATE INDEX IF NOT EXISTS daily_by_day_id ON daily_scores (day, id);
)sql";

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Finalizes its statement on every way out of a scope. If preparing fails the destructor does not
// run, but SQLite then leaves the pointer null, so nothing leaks.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Fail(db, "cannot prepare a daily statement");
    }
    ~Statement() { sqlite3_finalize(s); }
};

void Exec(sqlite3* db, const char* sql, const char* what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
}

}  // namespace

SqliteDailyStore::SqliteDailyStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. The message belongs to
        // it, so it is copied before the close.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the daily scores: " + why);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec(db_, "PRAGMA journal_mode=WAL", "cannot use the write-ahead log");
    Exec(db_, "PRAGMA synchronous=FULL", "cannot make commits durable");
    Exec(db_, kSchema, "cannot create the daily table");
}

SqliteDailyStore::~SqliteDailyStore() { sqlite3_close(db_); }

void SqliteDailyStore::Append(std::vector<DailyScore>& rows) {
    if (rows.empty()) return;
    // A connection sees its own uncommitted rows, so without this lock a read on another thread
    // could return scores that are later rolled back.
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes the write lock at once, before any row is added. It stands outside the try because a
    // failure here leaves no transaction to roll back.
    Exec(db_, "BEGIN IMMEDIATE", "cannot start a daily commit");
    try {
        Statement insert(db_,
                         "INSERT INTO daily_scores (day, name, score, placements, replay_digest) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (DailyScore& r : rows) {
            sqlite3_reset(insert.s);
            sqlite3_bind_int(insert.s, 1, r.day);
            // SQLITE_STATIC makes no copy: the row's strings must stay unchanged until the step
            // below has run.
            sqlite3_bind_text(insert.s, 2, r.name.data(), static_cast<int>(r.name.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert.s, 3, r.score);
            sqlite3_bind_int(insert.s, 4, r.placements);
            sqlite3_bind_text(insert.s, 5, r.replayDigest.data(), static_cast<int>(r.replayDigest.size()), SQLITE_STATIC);
            if (sqlite3_step(insert.s) != SQLITE_DONE) Fail(db_, "cannot add a daily score");
            // Set before the commit, so the ids count only if Append returns without throwing.
            r.id = sqlite3_last_insert_rowid(db_);
        }
        Exec(db_, "COMMIT", "cannot commit daily scores");
    } catch (...) {
        // The insert statement is already finalized by unwinding, and the exception already holds
        // its message, so the rollback cannot overwrite it.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The inner query puts the name's top score beside each of its rows; the outer one keeps the rows
// that reach it and takes the lowest id. With 50 (id 3), 80 (id 5) and 80 (id 9), the result is id
// 5. The names come in no promised order.
std::vector<DailyScore> SqliteDailyStore::BestOfDay(DayNumber day) {
    std::lock_guard<std::mutex> lock(mutex_);
    // SQLite takes the bare columns of a max() aggregate from the row that holds the max.
    Statement q(db_,
                "SELECT min(id), name, score, placements, replay_digest FROM ("
                "  SELECT id, name, score, placements, replay_digest, max(score) OVER (PARTITION BY name) AS top"
                "  FROM daily_scores WHERE day = ?1) WHERE score = top GROUP BY name");
    sqlite3_bind_int(q.s, 1, day);
    std::vector<DailyScore> out;
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        DailyScore r;
        r.id = sqlite3_column_int64(q.s, 0);
        r.day = day;
        r.name.assign(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1)),
                      static_cast<std::size_t>(sqlite3_column_bytes(q.s, 1)));
        r.score = sqlite3_column_int(q.s, 2);
        r.placements = sqlite3_column_int(q.s, 3);
        r.replayDigest.assign(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 4)),
                              static_cast<std::size_t>(sqlite3_column_bytes(q.s, 4)));
        out.push_back(std::move(r));
    }
    // The loop also ends on an error, which must throw rather than pass for a shorter list.
    if (rc != SQLITE_DONE) Fail(db_, "cannot read daily scores");
    return out;
}

}  // namespace zel::server
