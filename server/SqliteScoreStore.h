// The embedded score store: one SQLite file in WAL mode, every commit synced to disk
// (synchronous=FULL) before Append returns. Creates its table on first open. The log is
// copied back into the file by a thread of its own, so saves never wait for that.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ScoreStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zel::server {

class SqliteScoreStore final : public ScoreStore {
public:
    // Throws StoreError when the file cannot be opened or is not a score database.
    explicit SqliteScoreStore(const std::string& path);
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    void Append(const std::vector<Score>& scores) override;
    std::vector<RankedScore> BestPerName(DayNumber fromDay, DayNumber toDay, int limit) override;

private:
    // Writes go through one connection, reads through another, so a board can be read
    // while a commit waits for the disk.
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* window_ = nullptr;
    sqlite3_stmt* row_ = nullptr;
    std::mutex writeMutex_;
    std::mutex readMutex_;

    void Checkpoints();
    sqlite3* checkpointer_ = nullptr;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool walIsLong_ = false;
    bool stopping_ = false;
    std::thread checkpointThread_;
};

}  // namespace zel::server
