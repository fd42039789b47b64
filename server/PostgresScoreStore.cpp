// The networked score store on PostgreSQL: schema versions, prepared statements, a pool of
// connections that heals itself after the database goes away and comes back.
#include "PostgresScoreStore.h"

#include <libpq-fe.h>

#include <cstdlib>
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
};
static_assert(std::size(kUpgrades) == PostgresScoreStore::kSchemaVersion);

// Taken while the tables are created or upgraded, so instances starting together take turns.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7424517041)";

constexpr const char* kInsert =
    "INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) "
    "VALUES ($1::integer, $2::integer, $3, $4, $5, $6, $7::integer, $8::integer, $9::integer)";
// First in each save's transaction: it also makes saves from different instances take turns,
// so the order of ids is the order of commits.
constexpr const char* kBump = "UPDATE commit_mark SET mark = mark + 1";
constexpr const char* kMark = "SELECT mark FROM commit_mark";
constexpr const char* kBoard =
    "SELECT player_id, player_name, key1, point1 FROM ("
    "  SELECT DISTINCT ON (player_name) player_id, player_name, key1, point1, id FROM scores"
    "  WHERE day >= $1::integer AND day < $2::integer"
    "  ORDER BY player_name, point1 DESC, id) best "
    "ORDER BY point1 DESC, id LIMIT $3::integer";

// The connection broke (or never came up): nothing from this call is known to be kept.
struct Lost {
    std::string what;
    bool mayHaveCommitted = false;  // lost after COMMIT was sent: the outcome is unknown
};

std::string Message(PGconn* c) {
    std::string m = c ? PQerrorMessage(c) : "out of memory";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    for (char& ch : m)
        if (ch == '\n') ch = ' ';
    return m;
}

bool ConnectionTrouble(PGconn* c, const PGresult* r) {
    if (PQstatus(c) != CONNECTION_OK) return true;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (!state) return r == nullptr;
    const std::string_view s(state);
    // 08: connection exceptions; 57P01-57P03: the server shutting down or starting up.
    return s.substr(0, 2) == "08" || s == "57P01" || s == "57P02" || s == "57P03";
}

class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }
    int rows() const { return PQntuples(r_); }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    long long number(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }

private:
    PGresult* r_;
};

}  // namespace

struct PostgresScoreStore::Connection {
    PGconn* conn = nullptr;
    bool reused = false;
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
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const std::string& p : params) {
            values.push_back(p.c_str());
            lengths.push_back(static_cast<int>(p.size()));
            formats.push_back(0);
        }
        return Check(PQexecPrepared(conn, name, static_cast<int>(params.size()), values.data(), lengths.data(),
                                    formats.data(), 0),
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
    c->Check(PQprepare(c->conn, "insert", kInsert, 0, nullptr), "cannot prepare a score statement");
    c->Check(PQprepare(c->conn, "bump", kBump, 0, nullptr), "cannot prepare a score statement");
    c->Check(PQprepare(c->conn, "mark", kMark, 0, nullptr), "cannot prepare a score statement");
    c->Check(PQprepare(c->conn, "board", kBoard, 0, nullptr), "cannot prepare a score statement");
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

PostgresScoreStore::PostgresScoreStore(const std::string& url) : url_(url), described_(Describe(url)) {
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

PostgresScoreStore::~PostgresScoreStore() = default;

std::unique_ptr<PostgresScoreStore::Connection> PostgresScoreStore::Take() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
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
    for (int attempt = 0;; ++attempt) {
        try {
            auto c = Take();
            const bool reused = c->reused;
            try {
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
                if (PQstatus(c->conn) == CONNECTION_OK) Give(std::move(c));
                throw;
            }
        } catch (const Lost& lost) {
            throw StoreUnavailable(lost.what);
        }
    }
}

void PostgresScoreStore::Append(const std::vector<Score>& scores) {
    if (scores.empty()) return;
    WithConnection(true, [&](Connection& c) {
        c.Exec("BEGIN", "cannot begin a save");
        c.Prepared("bump", {}, "cannot save a score");
        for (const Score& s : scores)
            c.Prepared("insert",
                       {std::to_string(s.day), std::to_string(s.playerId), s.playerName, s.key1, s.key2, s.key3,
                        std::to_string(s.point1), std::to_string(s.point2), std::to_string(s.point3)},
                       "cannot save a score");
        try {
            c.Exec("COMMIT", "cannot commit scores");
        } catch (const Lost& lost) {
            throw Lost{lost.what, true};  // never tried again: it may be kept already
        }
        return 0;
    });
}

std::vector<RankedScore> PostgresScoreStore::BestPerName(DayNumber fromDay, DayNumber toDay, int limit) {
    if (limit <= 0) return {};
    return WithConnection(true, [&](Connection& c) {
        const auto r = c.Prepared("board", {std::to_string(fromDay), std::to_string(toDay), std::to_string(limit)},
                                  "cannot read the board");
        std::vector<RankedScore> rows;
        rows.reserve(static_cast<std::size_t>(r->rows()));
        for (int i = 0; i < r->rows(); ++i)
            rows.push_back(RankedScore{static_cast<std::int32_t>(r->number(i, 0)), r->text(i, 1), r->text(i, 2),
                                       static_cast<std::int32_t>(r->number(i, 3))});
        return rows;
    });
}

std::optional<std::int64_t> PostgresScoreStore::CommitMark() {
    return WithConnection(true, [&](Connection& c) {
        const auto r = c.Prepared("mark", {}, "cannot read the commit mark");
        return std::optional<std::int64_t>(r->number(0, 0));
    });
}

void PostgresScoreStore::Ping() {
    WithConnection(true, [&](Connection& c) {
        c.Exec("SELECT 1", "the database does not answer");
        return 0;
    });
}

}  // namespace zel::server
