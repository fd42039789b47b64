// The embedded score store on SQLite: WAL, synchronous=FULL, prepared statements only.
#include "SqliteScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

namespace zel::server {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS scores (
  id          INTEGER PRIMARY KEY,  -- the order of saving
  day         INTEGER NOT NULL,     -- days since 1970-01-01 on the service's calendar
  player_id   INTEGER NOT NULL,
  player_name TEXT    NOT NULL,
  key1        TEXT    NOT NULL,
  key2        TEXT    NOT NULL,
  key3        TEXT    NOT NULL,
  point1      INTEGER NOT NULL,
  point2      INTEGER NOT NULL,
  point3      INTEGER NOT NULL
);
)sql";

// Layout 1: each name's best of each day, kept by every save, so a board is ranked through
// an index instead of from every score of its window.
constexpr const char* kDayBest = R"sql(
CREATE TABLE day_best (
  day         INTEGER NOT NULL,
  player_name TEXT    NOT NULL,
  point1      INTEGER NOT NULL,
  first_id    INTEGER NOT NULL,  -- the first save of that day that reached point1
  player_id   INTEGER NOT NULL,
  key1        TEXT    NOT NULL,
  PRIMARY KEY (day, player_name)
) WITHOUT ROWID;
-- A short window reads the top of each of its days; a long one reads the top of all days.
CREATE INDEX day_best_by_day ON day_best (day, point1 DESC, first_id);
CREATE INDEX day_best_by_points ON day_best (point1 DESC, first_id);
INSERT INTO day_best (day, player_name, point1, first_id, player_id, key1)
  SELECT day, player_name, point1, id, player_id, key1 FROM scores WHERE true ORDER BY id
  ON CONFLICT (day, player_name) DO UPDATE SET point1 = excluded.point1, first_id = excluded.first_id,
    player_id = excluded.player_id, key1 = excluded.key1
  WHERE excluded.point1 > day_best.point1;
DROP INDEX IF EXISTS scores_by_day_id;
DROP INDEX IF EXISTS scores_by_day_name;
DROP INDEX IF EXISTS scores_by_day;
DROP INDEX IF EXISTS scores_by_name_points;
PRAGMA user_version = 1;
)sql";
constexpr int kLayout = 1;

constexpr const char* kInsert =
    "INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kKeepBest =
    "INSERT INTO day_best (day, player_name, point1, first_id, player_id, key1) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT (day, player_name) DO UPDATE SET point1 = excluded.point1, first_id = excluded.first_id, "
    "player_id = excluded.player_id, key1 = excluded.key1 WHERE excluded.point1 > day_best.point1";
constexpr const char* kDayTop =
    "SELECT player_name, point1, first_id, player_id, key1 FROM day_best INDEXED BY day_best_by_day "
    "WHERE day = ?1 ORDER BY point1 DESC, first_id LIMIT ?2";
constexpr const char* kAllTop =
    "SELECT player_name, point1, first_id, player_id, key1 FROM day_best INDEXED BY day_best_by_points "
    "WHERE day >= ?1 AND day < ?2 ORDER BY point1 DESC, first_id";

// Windows of up to this many days are read day by day (the game's today, week and month);
// longer ones from the top of all days down.
constexpr std::int64_t kDayByDayWindow = 40;

// WAL pages after which the log is copied back into the database file: at the first moment
// no save is waiting, or in any case once it is this long.
constexpr int kCheckpointPages = 1000;
// Example: with 4000 pages logged, Tidy copies them back if nobody is waiting, but leaves them if
// saves are queued, until there are 10000.
constexpr int kCheckpointPagesBusy = 10000;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const char* sql, const std::string& what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
}

// NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use one at
// once: the writer is guarded by writeMutex_, the reader by readMutex_.
sqlite3* Open(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle, which has to be closed; the message is
        // copied first because it belongs to that handle.
        const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open it: " + msg);
    }
    // Waits up to five seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        Fail(db, "cannot prepare a score statement");
    return stmt;
}

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so `text` must stay unchanged
// until the statement has run and its bindings are cleared.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path) {
    try {
        writer_ = Open(path);
        sqlite3_stmt* mode = Prepare(writer_, "PRAGMA journal_mode=WAL");
        const bool wal = sqlite3_step(mode) == SQLITE_ROW &&
                         std::string(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
        sqlite3_finalize(mode);
        if (!wal) Fail(writer_, "cannot switch to WAL mode");
        Exec(writer_, "PRAGMA synchronous=FULL", "cannot make commits durable");
        Exec(writer_, kSchema, "cannot create the score table");
        sqlite3_stmt* layout = Prepare(writer_, "PRAGMA user_version");
        const int version = sqlite3_step(layout) == SQLITE_ROW ? sqlite3_column_int(layout, 0) : 0;
        sqlite3_finalize(layout);
        if (version > kLayout) throw StoreError("it was written by a newer program (layout " + std::to_string(version) + ")");
        if (version < kLayout) {
            Exec(writer_, "BEGIN IMMEDIATE", "cannot upgrade the score tables");
            if (sqlite3_exec(writer_, kDayBest, nullptr, nullptr, nullptr) != SQLITE_OK) {
                const std::string msg = sqlite3_errmsg(writer_);
                sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw StoreError("cannot upgrade the score tables: " + msg);
            }
            Exec(writer_, "COMMIT", "cannot upgrade the score tables");
        }
        insert_ = Prepare(writer_, kInsert);
        keepBest_ = Prepare(writer_, kKeepBest);

        reader_ = Open(path);
        Exec(reader_, "PRAGMA query_only=1", "cannot open a reading connection");
        dayTop_ = Prepare(reader_, kDayTop);
        allTop_ = Prepare(reader_, kAllTop);

        // Replaces SQLite's own checkpoint at the end of a commit, which would make that
        // commit's savers wait for it: Tidy does it once they are answered.
        sqlite3_wal_hook(
            writer_,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<SqliteScoreStore*>(self)->walPages_ = pages;
                return SQLITE_OK;
            },
            this);
    } catch (const StoreError& e) {
        Close();
        throw StoreError("score database " + path + ": " + e.what());
    }
}

SqliteScoreStore::~SqliteScoreStore() { Close(); }

void SqliteScoreStore::Close() {
    for (sqlite3_stmt* stmt : {insert_, keepBest_, dayTop_, allTop_}) sqlite3_finalize(stmt);
    sqlite3_close(reader_);
    sqlite3_close(writer_);
}

void SqliteScoreStore::Tidy(bool savesWaiting) {
    std::lock_guard lock(writeMutex_);
    // A checkpoint syncs the log and the file: saves that queued meanwhile wait for that, so
    // under steady load it is left for longer.
    if (walPages_ < (savesWaiting ? kCheckpointPagesBusy : kCheckpointPages)) return;
    // PASSIVE: copies what no board being read still needs and never waits; with no write
    // going on it usually copies everything, and the next commit then writes the log from its
    // start again, over disk space already allocated. What is left waits for the next round.
    int logged = 0, copied = 0;
    // The count is cleared only when the whole log was copied. With 1200 pages logged and 900
    // copied it stays, so a later Tidy tries again. An error is not thrown, as the scores are
    // already committed.
    if (sqlite3_wal_checkpoint_v2(writer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
        copied >= logged)
        walPages_ = 0;
}

std::vector<std::int64_t> SqliteScoreStore::Append(const std::vector<Score>& scores) {
    if (scores.empty()) return {};
    std::vector<std::int64_t> orders;
    orders.reserve(scores.size());
    std::lock_guard lock(writeMutex_);
    Exec(writer_, "BEGIN IMMEDIATE", "cannot begin a save");
    for (const Score& s : scores) {
        sqlite3_bind_int(insert_, 1, s.day);
        sqlite3_bind_int(insert_, 2, s.playerId);
        BindText(insert_, 3, s.playerName);
        BindText(insert_, 4, s.key1);
        BindText(insert_, 5, s.key2);
        BindText(insert_, 6, s.key3);
        sqlite3_bind_int(insert_, 7, s.point1);
        sqlite3_bind_int(insert_, 8, s.point2);
        sqlite3_bind_int(insert_, 9, s.point3);
        int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        if (rc == SQLITE_DONE) {
            sqlite3_bind_int(keepBest_, 1, s.day);
            BindText(keepBest_, 2, s.playerName);
            sqlite3_bind_int(keepBest_, 3, s.point1);
            orders.push_back(sqlite3_last_insert_rowid(writer_));
            sqlite3_bind_int64(keepBest_, 4, orders.back());
            sqlite3_bind_int(keepBest_, 5, s.playerId);
            BindText(keepBest_, 6, s.key1);
            rc = sqlite3_step(keepBest_);
            sqlite3_reset(keepBest_);
            sqlite3_clear_bindings(keepBest_);
        }
        if (rc != SQLITE_DONE) {
            const std::string msg = sqlite3_errmsg(writer_);
            sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw StoreError("cannot save a score: " + msg);
        }
    }
    if (sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(writer_);
        sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError("cannot commit scores: " + msg);
    }
    return orders;
}

// A name's best in a window is its best of one of the window's days; and a name on the board
// is among the top `limit` of the day where it reached its best, since every name ahead of it
// that day is ahead of it in the window too. So the board is the top of the tops of its days;
// or, for a long window, the first `limit` names met going down all days' bests.
std::vector<RankedScore> SqliteScoreStore::BestPerName(DayNumber fromDay, DayNumber toDay, int limit) {
    if (limit <= 0 || fromDay >= toDay) return {};
    std::lock_guard lock(readMutex_);
    // One read transaction: every day is read as of the same commit.
    Exec(reader_, "BEGIN", "cannot read the board");
    struct Best {
        RankedScore row;
        sqlite3_int64 firstSave;
    };
    std::unordered_map<std::string, Best> best;
    std::vector<const Best*> order;  // for a long window: already in board order
    auto read = [&](sqlite3_stmt* stmt, bool ranked) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Best b{RankedScore{sqlite3_column_int(stmt, 3), ColumnText(stmt, 0), ColumnText(stmt, 4),
                               sqlite3_column_int(stmt, 1), sqlite3_column_int64(stmt, 2)},
                   sqlite3_column_int64(stmt, 2)};
            auto [it, fresh] = best.try_emplace(b.row.playerName, b);
            if (fresh) {
                if (!ranked) continue;
                order.push_back(&it->second);
                if (order.size() >= static_cast<std::size_t>(limit)) break;
            } else if (!ranked && (b.row.point1 > it->second.row.point1 ||
                                   (b.row.point1 == it->second.row.point1 && b.firstSave < it->second.firstSave))) {
                it->second = std::move(b);
            }
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            sqlite3_exec(reader_, "ROLLBACK", nullptr, nullptr, nullptr);
            Fail(reader_, "cannot read the board");
        }
    };
    const bool dayByDay = static_cast<std::int64_t>(toDay) - fromDay <= kDayByDayWindow;
    if (dayByDay) {
        for (DayNumber day = fromDay; day < toDay; ++day) {
            sqlite3_bind_int(dayTop_, 1, day);
            sqlite3_bind_int(dayTop_, 2, limit);
            read(dayTop_, false);
        }
    } else {
        sqlite3_bind_int(allTop_, 1, fromDay);
        sqlite3_bind_int(allTop_, 2, toDay);
        read(allTop_, true);
    }
    Exec(reader_, "COMMIT", "cannot read the board");

    if (dayByDay) {
        for (const auto& [name, b] : best) order.push_back(&b);
        const auto shown = std::min<std::size_t>(order.size(), static_cast<std::size_t>(limit));
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                          [](const Best* x, const Best* y) {
                              return x->row.point1 != y->row.point1 ? x->row.point1 > y->row.point1
                                                                    : x->firstSave < y->firstSave;
                          });
        order.resize(shown);
    }
    std::vector<RankedScore> rows;
    rows.reserve(order.size());
    for (const Best* b : order) rows.push_back(b->row);
    return rows;
}

void SqliteScoreStore::Ping() {
    std::lock_guard lock(readMutex_);
    Exec(reader_, "SELECT count(*) FROM (SELECT 1 FROM scores LIMIT 1)", "the score database does not answer");
}

}  // namespace zel::server
