// The networked score store on PostgreSQL, for several service instances sharing one
// database. Creates or upgrades its tables on first start (a version table says which layout
// the database has), uses prepared statements with bound parameters only, and keeps a small
// pool of connections that are opened again by themselves after the database restarts. Each
// commit is one statement that also notifies the other instances, which follow those
// notifications to keep their boards up to date instead of reading them again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    std::vector<std::int64_t> Append(const std::vector<Score>& scores) override;
    std::vector<RankedScore> BestPerName(DayNumber fromDay, DayNumber toDay, int limit) override;
    // Listens for the other instances' commits on a connection of its own, on a thread of its
    // own; empty functions stop following.
    void FollowOthers(std::function<void(const std::vector<Score>&)> committed, std::function<void()> lost) override;
    void Ping() override;

    // Windows read from the database so far: each is a query over the window's scores.
    std::uint64_t BoardReads() const { return boardReads_.load(); }

    // The database a connection string names, for logs: user, host, port and database only,
    // never a password.
    static std::string Describe(const std::string& url);

    // The layout this program writes; older databases are upgraded to it at start.
    static constexpr int kSchemaVersion = 3;

    struct Connection;

private:
    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> c);
    template <typename Work>
    auto WithConnection(bool retryIfStale, Work&& work);

    void StopFollowing();
    // The listening thread: delivers the others' commits, and says `lost` after a reconnection.
    void Follow(std::unique_ptr<Connection> listening);
    bool Listen(std::unique_ptr<Connection>& c);

    std::string url_;
    std::string described_;
    std::string token_;  // names this store's own commits in the notifications
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::atomic<std::uint64_t> boardReads_{0};

    std::function<void(const std::vector<Score>&)> committed_;
    std::function<void()> lost_;
    std::mutex followMutex_;
    std::condition_variable followWake_;
    bool stopFollowing_ = false;
    std::thread follower_;
};

}  // namespace zel::server
