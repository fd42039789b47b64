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
-- Covers reading a window's scores. A new score carries today's day and the highest id, so
-- a commit adds to the last page of this index (and of the table) instead of to pages all
-- over today's part of it.
CREATE INDEX IF NOT EXISTS scores_by_day_id ON scores (day, id, player_name, point1);
DROP INDEX IF EXISTS scores_by_day_name;
DROP INDEX IF EXISTS scores_by_day;
DROP INDEX IF EXISTS scores_by_name_points;
)sql";

constexpr const char* kWindow = "SELECT player_name, point1, id FROM scores WHERE day >= ?1 AND day < ?2";
constexpr const char* kRow = "SELECT player_id, key1 FROM scores WHERE id = ?1";

constexpr const char* kInsert =
    "INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

// WAL pages after which the log is copied back into the database file: at the first moment
// no save is waiting, or in any case once it is this long.
constexpr int kCheckpointPages = 1000;
constexpr int kCheckpointPagesBusy = 10000;

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const char* sql, const std::string& what) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, what);
}

sqlite3* Open(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open it: " + msg);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        Fail(db, "cannot prepare a score statement");
    return stmt;
}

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
        insert_ = Prepare(writer_, kInsert);

        reader_ = Open(path);
        Exec(reader_, "PRAGMA query_only=1", "cannot open a reading connection");
        window_ = Prepare(reader_, kWindow);
        row_ = Prepare(reader_, kRow);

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
        sqlite3_finalize(insert_);
        sqlite3_finalize(window_);
        sqlite3_finalize(row_);
        sqlite3_close(reader_);
        sqlite3_close(writer_);
        throw StoreError("score database " + path + ": " + e.what());
    }
}

SqliteScoreStore::~SqliteScoreStore() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(window_);
    sqlite3_finalize(row_);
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
    if (sqlite3_wal_checkpoint_v2(writer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
        copied >= logged)
        walPages_ = 0;
}

void SqliteScoreStore::Append(const std::vector<Score>& scores) {
    if (scores.empty()) return;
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
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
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
}

std::vector<RankedScore> SqliteScoreStore::BestPerName(DayNumber fromDay, DayNumber toDay, int limit) {
    if (limit <= 0) return {};
    std::lock_guard lock(readMutex_);
    // One read transaction: the rows looked up at the end are those the window was read from.
    Exec(reader_, "BEGIN", "cannot read the board");
    struct Best {
        std::int32_t points;
        sqlite3_int64 firstSave;
    };
    std::unordered_map<std::string, Best> best;
    sqlite3_bind_int(window_, 1, fromDay);
    sqlite3_bind_int(window_, 2, toDay);
    int rc;
    while ((rc = sqlite3_step(window_)) == SQLITE_ROW) {
        const Best score{sqlite3_column_int(window_, 1), sqlite3_column_int64(window_, 2)};
        auto [it, fresh] = best.try_emplace(ColumnText(window_, 0), score);
        Best& b = it->second;
        if (!fresh && (score.points > b.points || (score.points == b.points && score.firstSave < b.firstSave))) b = score;
    }
    sqlite3_reset(window_);
    if (rc != SQLITE_DONE) {
        sqlite3_exec(reader_, "ROLLBACK", nullptr, nullptr, nullptr);
        Fail(reader_, "cannot read the board");
    }

    std::vector<std::pair<const std::string*, Best>> ranked;
    ranked.reserve(best.size());
    for (const auto& [name, b] : best) ranked.emplace_back(&name, b);
    const auto shown = std::min<std::size_t>(ranked.size(), static_cast<std::size_t>(limit));
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end(),
                      [](const auto& x, const auto& y) {
                          return x.second.points != y.second.points ? x.second.points > y.second.points
                                                                    : x.second.firstSave < y.second.firstSave;
                      });

    std::vector<RankedScore> rows;
    rows.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        sqlite3_bind_int64(row_, 1, ranked[i].second.firstSave);
        if (sqlite3_step(row_) != SQLITE_ROW) {
            sqlite3_reset(row_);
            sqlite3_exec(reader_, "ROLLBACK", nullptr, nullptr, nullptr);
            Fail(reader_, "cannot read a board row");
        }
        rows.push_back(RankedScore{sqlite3_column_int(row_, 0), *ranked[i].first, ColumnText(row_, 1),
                                   ranked[i].second.points});
        sqlite3_reset(row_);
    }
    Exec(reader_, "COMMIT", "cannot read the board");
    return rows;
}

void SqliteScoreStore::Ping() {
    std::lock_guard lock(readMutex_);
    Exec(reader_, "SELECT count(*) FROM (SELECT 1 FROM scores LIMIT 1)", "the score database does not answer");
}

}  // namespace zel::server
