// The networked score store on PostgreSQL, for several service instances sharing one
// database. Creates or upgrades its tables on first start (a version table says which layout
// the database has), uses prepared statements with bound parameters only, and keeps a small
// pool of connections that are opened again by themselves after the database restarts.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScoreStore.h"

namespace zel::server {

class PostgresScoreStore final : public ScoreStore {
public:
    // `url` is a libpq connection string, e.g. postgresql://USER@HOST:PORT/DB. Throws
    // StoreUnavailable when the database cannot be reached, StoreError when it is not a score
    // database this program can use.
    explicit PostgresScoreStore(const std::string& url);
    ~PostgresScoreStore() override;
    PostgresScoreStore(const PostgresScoreStore&) = delete;
    PostgresScoreStore& operator=(const PostgresScoreStore&) = delete;

    void Append(const std::vector<Score>& scores) override;
    std::vector<RankedScore> BestPerName(DayNumber fromDay, DayNumber toDay, int limit) override;
    std::optional<std::int64_t> CommitMark() override;
    bool SharedWithOtherWriters() const override { return true; }
    void Ping() override;

    // The database a connection string names, for logs: user, host, port and database only,
    // never a password.
    static std::string Describe(const std::string& url);

    // The layout this program writes; older databases are upgraded to it at start.
    static constexpr int kSchemaVersion = 1;

    struct Connection;

private:
    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> c);
    template <typename Work>
    auto WithConnection(bool retryIfStale, Work&& work);

    std::string url_;
    std::string described_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace zel::server
