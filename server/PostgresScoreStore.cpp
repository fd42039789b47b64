// The networked score store on PostgreSQL: schema versions, prepared statements, a pool of
// connections that heals itself after the database goes away and comes back, and the feed of
// the other instances' commits.
#include "PostgresScoreStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace zel::server {
namespace {

// Each entry upgrades the database from version i to i + 1.
constexpr const char* kUpgrades[] = {
    R"sql(
CREATE TABLE scores (
  id          bigint  GENERATED ALWAYS AS IDENTITY PRIMARY KEY,  -- the order of saving
  day         integer NOT NULL,  -- days since 1970-01-01 on the service's calendar
  player_id   integer NOT NULL,
  player_name text COLLATE "C" NOT NULL,  -- names are compared byte for byte
  key1        text    NOT NULL,
  key2        text    NOT NULL,
  key3        text    NOT NULL,
  point1      integer NOT NULL,
  point2      integer NOT NULL,
  point3      integer NOT NULL
);
CREATE INDEX scores_by_day_name ON scores (day, player_name, point1 DESC, id);
-- Counts commits; every save bumps it in its own transaction, so instances that keep boards
-- in memory learn from it that someone else saved.
CREATE TABLE commit_mark (
  one  boolean PRIMARY KEY DEFAULT true CHECK (one),
  mark bigint  NOT NULL
);
INSERT INTO commit_mark (mark) VALUES (0);
)sql",
    // Commits no longer take turns on one row: each instance learns of the others' commits
    // from their notifications.
    R"sql(
DROP TABLE commit_mark;
)sql",
    // Each name's best of each day, kept by every save, so that a board not seen before is read
    // through an index instead of from every score of its window.
    R"sql(
CREATE TABLE day_best (
  day         integer NOT NULL,
  player_name text COLLATE "C" NOT NULL,
  point1      integer NOT NULL,
  first_id    bigint  NOT NULL,  -- the first save of that day that reached point1
  player_id   integer NOT NULL,
  key1        text    NOT NULL,
  PRIMARY KEY (day, player_name)
);
CREATE INDEX day_best_by_day ON day_best (day, point1 DESC, first_id);
CREATE INDEX day_best_by_points ON day_best (point1 DESC, first_id);
INSERT INTO day_best (day, player_name, point1, first_id, player_id, key1)
  SELECT DISTINCT ON (day, player_name) day, player_name, point1, id, player_id, key1 FROM scores
  ORDER BY day, player_name, point1 DESC, id;
-- Boards no longer read the scores by day: one index less for every commit to write.
DROP INDEX scores_by_day_name;
)sql",
};
static_assert(std::size(kUpgrades) == PostgresScoreStore::kSchemaVersion);

// Taken while the tables are created or upgraded, so instances starting together take turns.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7424517041)";

// A whole commit in one statement, so one round trip: the batch's rows go in from arrays, and
// the notification to the other instances ("TOKEN FIRST LAST": who saved, and the ids) is sent
// when it commits. Ids come from one sequence, so within the batch they rise in saving order.
// The same statement keeps the per-day bests: one row per day and name of the batch (its best,
// earliest), taken in when it beats the kept one; in (day, name) order, so that instances
// saving the same names lock their rows in the same order.
constexpr const char* kSave =
    "WITH saved AS (INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) "
    "SELECT * FROM unnest($1::integer[], $2::integer[], $3::text[], $4::text[], $5::text[], $6::text[], "
    "$7::integer[], $8::integer[], $9::integer[]) RETURNING id, day, player_id, player_name, key1, point1), "
    "kept AS (INSERT INTO day_best (day, player_name, point1, first_id, player_id, key1) "
    "SELECT DISTINCT ON (day, player_name) day, player_name, point1, id, player_id, key1 FROM saved "
    "ORDER BY day, player_name, point1 DESC, id "
    "ON CONFLICT (day, player_name) DO UPDATE SET point1 = excluded.point1, first_id = excluded.first_id, "
    "player_id = excluded.player_id, key1 = excluded.key1 "
    "WHERE excluded.point1 > day_best.point1 "
    "OR (excluded.point1 = day_best.point1 AND excluded.first_id < day_best.first_id)) "
    "SELECT array_agg(id ORDER BY id)::text, pg_notify('zellora_scores', $10 || ' ' || min(id) || ' ' || max(id)) "
    "FROM saved";
// The rows a notification names (and maybe others' committed beside them: taken in alike).
constexpr const char* kFetch =
    "SELECT id, day, player_id, player_name, key1, point1 FROM scores WHERE id BETWEEN $1::bigint AND $2::bigint";
constexpr const char* kChannel = "LISTEN zellora_scores";
// A board from the per-day bests (as on SQLite: a name on a board is among the top of the day
// where it reached its best). Today, week and month: the top of each of their days, merged.
constexpr const char* kBoardByDay =
    "SELECT player_id, player_name, key1, point1, first_id FROM ("
    "  SELECT DISTINCT ON (b.player_name) b.player_id, b.player_name, b.key1, b.point1, b.first_id"
    "  FROM generate_series($1::integer, $2::integer - 1) AS d(day), LATERAL ("
    "    SELECT player_id, player_name, key1, point1, first_id FROM day_best WHERE day_best.day = d.day"
    "    ORDER BY point1 DESC, first_id LIMIT $3::integer) b"
    "  ORDER BY b.player_name, b.point1 DESC, b.first_id) best "
    "ORDER BY point1 DESC, first_id LIMIT $3::integer";
// Longer windows: all days' bests from the top down, a page at a time after the last row read,
// until the board has its names.
constexpr const char* kBoardPage =
    "SELECT player_id, player_name, key1, point1, first_id FROM day_best "
    "WHERE day >= $1::integer AND day < $2::integer "
    "AND (point1 < $3::integer OR (point1 = $3::integer AND first_id > $4::bigint)) "
    "ORDER BY point1 DESC, first_id LIMIT 1000";
constexpr std::int64_t kDayByDayWindow = 40;

// The connection broke (or never came up): nothing from this call is known to be kept.
struct Lost {
    std::string what;
    // Set only by Append around its COMMIT; WithConnection then gives up instead of repeating the
    // work, which could store the scores twice.
    bool mayHaveCommitted = false;  // lost after COMMIT was sent: the outcome is unknown
};

// libpq ends its messages with a newline and may spread them over several lines; this makes one
// line of them. A null connection means libpq could not allocate one.
std::string Message(PGconn* c) {
    std::string m = c ? PQerrorMessage(c) : "out of memory";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    for (char& ch : m)
        if (ch == '\n') ch = ' ';
    return m;
}

// Tells a broken connection from a statement the server refused. The answer decides whether Check
// throws Lost, which drops the connection, or StoreError, which lets it return to the pool.
bool ConnectionTrouble(PGconn* c, const PGresult* r) {
    if (PQstatus(c) != CONNECTION_OK) return true;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    // Without an SQLSTATE, only a missing result counts as trouble, since the connection itself
    // still reports that it is up.
    if (!state) return r == nullptr;
    const std::string_view s(state);
    // 08: connection exceptions; 57P01-57P03: the server shutting down or starting up.
    return s.substr(0, 2) == "08" || s == "57P01" || s == "57P02" || s == "57P03";
}

// Sole owner of a libpq result. Copying is deleted because two owners would clear the same result
// twice; PQclear accepts null, so a failed call can be wrapped too.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }
    int rows() const { return PQntuples(r_); }
    // Copies the bytes out, because the pointer from PQgetvalue dies with the result.
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    // Results are requested in text format, so numbers arrive as decimal digits. An SQL NULL reads
    // as an empty string and gives 0.
    long long number(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }

private:
    PGresult* r_;
};

// PostgreSQL array literals, for a batch's columns.
std::string IntArray(const std::vector<Score>& scores, std::int64_t (*field)(const Score&)) {
    std::string out = "{";
    for (const Score& s : scores) {
        if (out.size() > 1) out += ',';
        out += std::to_string(field(s));
    }
    return out + "}";
}

std::string TextArray(const std::vector<Score>& scores, const std::string Score::*field) {
    std::string out = "{";
    for (const Score& s : scores) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (const char c : s.*field) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// A statement's parameters as libpq takes them: all in text form, so it needs no lengths
// or formats beside them.
std::vector<const char*> TextValues(const std::vector<std::string>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    return values;
}

// "{5,6,7}"
std::vector<std::int64_t> ParseIds(const std::string& text) {
    std::vector<std::int64_t> ids;
    const char* p = text.c_str();
    while (*p) {
        if (*p >= '0' && *p <= '9') {
            char* end = nullptr;
            ids.push_back(std::strtoll(p, &end, 10));
            p = end;
        } else {
            ++p;
        }
    }
    return ids;
}

std::string RandomToken() {
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

}  // namespace

struct PostgresScoreStore::Connection {
    PGconn* conn = nullptr;
    // Set by Take when the connection comes out of the pool. A failure on such a connection may
    // only mean that it went stale while idle, which is what permits a second try.
    bool reused = false;
    // Also runs when connecting failed: libpq returns an object even then, and it must be
    // finished.
    ~Connection() { PQfinish(conn); }

    // Runs a statement; throws Lost when the connection failed, StoreError otherwise.
    std::unique_ptr<Result> Check(PGresult* raw, const std::string& what) {
        auto r = std::make_unique<Result>(raw);
        const auto status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
        const std::string why = raw && *PQresultErrorMessage(raw) ? PQresultErrorMessage(raw) : Message(conn);
        std::string line = what + ": " + why;
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (ConnectionTrouble(conn, raw)) throw Lost{line};
        throw StoreError(line);
    }
    std::unique_ptr<Result> Exec(const char* sql, const std::string& what) { return Check(PQexec(conn, sql), what); }
    std::unique_ptr<Result> Prepared(const char* name, const std::vector<std::string>& params, const std::string& what) {
        const auto values = TextValues(params);
        return Check(PQexecPrepared(conn, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
                     what);
    }
};

namespace {

std::unique_ptr<PostgresScoreStore::Connection> Connect(const std::string& url, const std::string& described,
                                                        bool prepare = true) {
    // Earlier entries are defaults the connection string may change; later ones are ours.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"5", "zellora-leaderboard", url.c_str(), "UTF8", nullptr};
    auto c = std::make_unique<PostgresScoreStore::Connection>();
    c->conn = PQconnectdbParams(keys, values, 1);
    if (!c->conn || PQstatus(c->conn) != CONNECTION_OK)
        throw Lost{"cannot connect to " + described + ": " + Message(c->conn)};
    PQsetNoticeProcessor(c->conn, [](void*, const char*) {}, nullptr);
    c->Exec("SET synchronous_commit = on", "cannot make commits durable");
    if (!prepare) return c;
    c->Check(PQprepare(c->conn, "save", kSave, 0, nullptr), "cannot prepare a score statement");
    c->Check(PQprepare(c->conn, "fetch", kFetch, 0, nullptr), "cannot prepare a score statement");
    c->Check(PQprepare(c->conn, "board_by_day", kBoardByDay, 0, nullptr), "cannot prepare a score statement");
    c->Check(PQprepare(c->conn, "board_page", kBoardPage, 0, nullptr), "cannot prepare a score statement");
    return c;
}

}  // namespace

std::string PostgresScoreStore::Describe(const std::string& url) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        return "a PostgreSQL database (connection string not understood)";
    }
    std::string user, host, port, db;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // The parser lists each option it knows; those the string does not mention have a null
        // value.
        if (!o->val) continue;
        const std::string_view k(o->keyword);
        if (k == "user") user = o->val;
        else if (k == "host" || (k == "hostaddr" && host.empty())) host = o->val;
        else if (k == "port") port = o->val;
        else if (k == "dbname") db = o->val;
    }
    PQconninfoFree(options);
    return "postgresql://" + (user.empty() ? "" : user + "@") + host + (port.empty() ? "" : ":" + port) + "/" + db;
}

PostgresScoreStore::PostgresScoreStore(const std::string& url)
    : url_(url), described_(Describe(url)), token_(RandomToken()) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(url.c_str(), &error);
    if (!parsed) {
        // libpq's message may quote the string, password and all.
        PQfreemem(error);
        throw StoreError("the PostgreSQL connection string is not understood (postgresql://USER@HOST:PORT/DB)");
    }
    PQconninfoFree(parsed);
    try {
        auto c = Connect(url_, described_, false);
        const auto encoding = c->Exec("SHOW server_encoding", "cannot read the database's encoding");
        if (encoding->rows() != 1 || encoding->text(0, 0) != "UTF8")
            throw StoreError("the database " + described_ + " is not UTF8 (create it with ENCODING 'UTF8')");
        c->Exec("BEGIN", "cannot create the score tables");
        c->Exec(kSchemaLock, "cannot create the score tables");
        c->Exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)",
                "cannot create the score tables");
        const auto found = c->Exec("SELECT coalesce(max(version), 0) FROM schema_version",
                                   "cannot read the schema version");
        const long long version = found->number(0, 0);
        if (version > kSchemaVersion)
            throw StoreError("the database " + described_ + " has schema version " + std::to_string(version) +
                             ", newer than this program's " + std::to_string(kSchemaVersion));
        for (long long v = version; v < kSchemaVersion; ++v)
            c->Exec(kUpgrades[v], "cannot upgrade the score tables to version " + std::to_string(v + 1));
        if (version < kSchemaVersion) {
            c->Exec("DELETE FROM schema_version", "cannot write the schema version");
            c->Exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) + ")").c_str(),
                    "cannot write the schema version");
        }
        c->Exec("COMMIT", "cannot create the score tables");
        // Statements were prepared before the tables existed on a fresh database.
        c = Connect(url_, described_);
        Give(std::move(c));
    } catch (const Lost& lost) {
        throw StoreUnavailable(lost.what);
    }
}

PostgresScoreStore::~PostgresScoreStore() { StopFollowing(); }

std::unique_ptr<PostgresScoreStore::Connection> PostgresScoreStore::Take() {
    {
        std::lock_guard lock(poolMutex_);
        while (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            // A connection the database closed while it sat here (a restart) has heard of it
            // by now: dropped before anything is sent on it.
            if (!PQconsumeInput(c->conn) || PQstatus(c->conn) != CONNECTION_OK) continue;
            c->reused = true;
            return c;
        }
    }
    return Connect(url_, described_);
}

void PostgresScoreStore::Give(std::unique_ptr<Connection> c) {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(c));
}

// Runs `work` on a pooled connection. A connection that broke is dropped; when it had sat in
// the pool (the database may have restarted since) and nothing can have been kept, the work
// is tried once more on a new one.
template <typename Work>
auto PostgresScoreStore::WithConnection(bool retryIfStale, Work&& work) {
    // Runs at most twice: the retry below requires attempt 0, so a second loss is reported to the
    // caller.
    for (int attempt = 0;; ++attempt) {
        try {
            auto c = Take();
            const bool reused = c->reused;
            try {
                // `work` must return finished values, not references into the connection, because
                // another thread may take it as soon as it is given back.
                auto result = work(*c);
                Give(std::move(c));
                return result;
            } catch (const Lost& lost) {
                if (reused && retryIfStale && attempt == 0 && !lost.mayHaveCommitted) {
                    // A connection from before a restart: drop every idle one, they are stale too.
                    std::lock_guard lock(poolMutex_);
                    idle_.clear();
                    continue;
                }
                throw;
            } catch (const StoreError&) {
                // Leave no transaction open on a connection going back to the pool.
                if (PQtransactionStatus(c->conn) != PQTRANS_IDLE) PQclear(PQexec(c->conn, "ROLLBACK"));
                // The connection is kept if it survived the rollback; otherwise it is closed when
                // `c` goes out of scope.
                if (PQstatus(c->conn) == CONNECTION_OK) Give(std::move(c));
                throw;
            }
        } catch (const Lost& lost) {
            // Also reached when Take could not connect, so callers see StoreUnavailable for both
            // kinds of loss.
            throw StoreUnavailable(lost.what);
        }
    }
}

std::vector<std::int64_t> PostgresScoreStore::Append(const std::vector<Score>& scores) {
    if (scores.empty()) return {};
    const std::vector<std::string> params = {
        IntArray(scores, [](const Score& s) -> std::int64_t { return s.day; }),
        IntArray(scores, [](const Score& s) -> std::int64_t { return s.playerId; }),
        TextArray(scores, &Score::playerName),
        TextArray(scores, &Score::key1),
        TextArray(scores, &Score::key2),
        TextArray(scores, &Score::key3),
        IntArray(scores, [](const Score& s) -> std::int64_t { return s.point1; }),
        IntArray(scores, [](const Score& s) -> std::int64_t { return s.point2; }),
        IntArray(scores, [](const Score& s) -> std::int64_t { return s.point3; }),
        token_};
    return WithConnection(true, [&](Connection& c) {
        const auto values = TextValues(params);
        // Not sent at all: nothing can be kept, and the save may be tried on another connection.
        if (!PQsendQueryPrepared(c.conn, "save", static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0))
            throw Lost{"cannot save scores: " + Message(c.conn)};
        PGresult* last = nullptr;
        while (PGresult* r = PQgetResult(c.conn)) {
            PQclear(last);
            last = r;
        }
        try {
            const auto result = c.Check(last, "cannot save scores");
            auto ids = ParseIds(result->text(0, 0));
            if (ids.size() != scores.size()) throw StoreError("cannot save scores: the database returned other ids");
            return ids;
        } catch (const Lost& lost) {
            throw Lost{lost.what, true};  // sent: it may be kept already, so never tried again
        }
    });
}

std::vector<RankedScore> PostgresScoreStore::BestPerName(DayNumber fromDay, DayNumber toDay, int limit) {
    if (limit <= 0 || fromDay >= toDay) return {};
    ++boardReads_;
    auto row = [](const Result& r, int i) {
        return RankedScore{static_cast<std::int32_t>(r.number(i, 0)), r.text(i, 1), r.text(i, 2),
                           static_cast<std::int32_t>(r.number(i, 3)), r.number(i, 4)};
    };
    const std::string from = std::to_string(fromDay), to = std::to_string(toDay);
    if (static_cast<std::int64_t>(toDay) - fromDay <= kDayByDayWindow) {
        return WithConnection(true, [&](Connection& c) {
            const auto r = c.Prepared("board_by_day", {from, to, std::to_string(limit)}, "cannot read the board");
            std::vector<RankedScore> rows;
            for (int i = 0; i < r->rows(); ++i) rows.push_back(row(*r, i));
            return rows;
        });
    }
    // Pages are read in one transaction, so that all of them see the same commits.
    return WithConnection(true, [&](Connection& c) {
        c.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", "cannot read the board");
        std::vector<RankedScore> rows;
        std::set<std::string> named;
        std::string points = std::to_string(INT32_MAX), after = "-1";
        for (bool more = true; more && rows.size() < static_cast<std::size_t>(limit);) {
            const auto r = c.Prepared("board_page", {from, to, points, after}, "cannot read the board");
            more = r->rows() == 1000;
            for (int i = 0; i < r->rows() && rows.size() < static_cast<std::size_t>(limit); ++i) {
                RankedScore next = row(*r, i);
                points = std::to_string(next.point1);
                after = std::to_string(next.order);
                // A name's first row going down is its best, from the earliest save reaching it.
                if (named.insert(next.playerName).second) rows.push_back(std::move(next));
            }
        }
        c.Exec("COMMIT", "cannot read the board");
        return rows;
    });
}

bool PostgresScoreStore::Listen(std::unique_ptr<Connection>& c) {
    try {
        c = Connect(url_, described_, false);
        c->Exec(kChannel, "cannot follow the other instances' saves");
        c->Check(PQprepare(c->conn, "fetch", kFetch, 0, nullptr), "cannot prepare a score statement");
        return true;
    } catch (const Lost&) {
    } catch (const StoreError&) {
    }
    c.reset();
    return false;
}

void PostgresScoreStore::FollowOthers(std::function<void(const std::vector<Score>&)> committed,
                                      std::function<void()> lost) {
    StopFollowing();
    if (!committed) return;
    committed_ = std::move(committed);
    lost_ = std::move(lost);
    stopFollowing_ = false;
    // Listening before this returns: no board is read before the feed is on, so none misses a
    // commit; when it cannot start yet, the thread keeps trying and says `lost` once it does.
    std::unique_ptr<Connection> listening;
    Listen(listening);
    follower_ = std::thread([this, c = std::move(listening)]() mutable { Follow(std::move(c)); });
}

void PostgresScoreStore::StopFollowing() {
    if (!follower_.joinable()) return;
    {
        std::lock_guard lock(followMutex_);
        stopFollowing_ = true;
    }
    followWake_.notify_all();
    follower_.join();
    committed_ = nullptr;
    lost_ = nullptr;
}

void PostgresScoreStore::Follow(std::unique_ptr<Connection> c) {
    auto stopping = [this](std::chrono::milliseconds wait) {
        std::unique_lock lock(followMutex_);
        return followWake_.wait_for(lock, wait, [this] { return stopFollowing_; });
    };
    while (!stopping(std::chrono::milliseconds(0))) {
        if (!c) {
            if (!Listen(c)) {
                if (stopping(std::chrono::milliseconds(500))) return;
                continue;
            }
            if (lost_) lost_();  // commits made while nobody listened are not known here
        }
        pollfd p{PQsocket(c->conn), POLLIN, 0};
        poll(&p, 1, 200);
        if (!PQconsumeInput(c->conn) || PQstatus(c->conn) != CONNECTION_OK) {
            c.reset();
            continue;
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        while (PGnotify* n = PQnotifies(c->conn)) {
            char token[64] = {};
            long long first = 0, last = 0;
            if (std::sscanf(n->extra, "%63s %lld %lld", token, &first, &last) == 3 && token_ != token)
                ranges.emplace_back(first, last);
            PQfreemem(n);
        }
        try {
            for (const auto& [first, last] : ranges) {
                const auto r = c->Prepared("fetch", {std::to_string(first), std::to_string(last)},
                                           "cannot read the other instances' saves");
                std::vector<Score> scores(static_cast<std::size_t>(r->rows()));
                for (int i = 0; i < r->rows(); ++i) {
                    Score& s = scores[static_cast<std::size_t>(i)];
                    s.order = r->number(i, 0);
                    s.day = static_cast<DayNumber>(r->number(i, 1));
                    s.playerId = static_cast<std::int32_t>(r->number(i, 2));
                    s.playerName = r->text(i, 3);
                    s.key1 = r->text(i, 4);
                    s.point1 = static_cast<std::int32_t>(r->number(i, 5));
                }
                if (!scores.empty() && committed_) committed_(scores);
            }
        } catch (const Lost&) {
            c.reset();
        } catch (const StoreError&) {
            // A commit could not be read: better read the boards again than keep them short.
            c.reset();
        }
    }
}

void PostgresScoreStore::Ping() {
    WithConnection(true, [&](Connection& c) {
        c.Exec("SELECT 1", "the database does not answer");
        return 0;
    });
}

}  // namespace zel::server
