// The embedded score store: one SQLite file in WAL mode, every commit synced to disk
// (synchronous=FULL) before Append returns. Creates its tables on first open; beside the
// scores it keeps each name's best of each day, through which a board is ranked. The log is
// copied back into the file between commits, once their savers are answered, so the log
// starts over from its beginning instead of growing while saves keep coming.
#pragma once

#include <mutex>
#include <string>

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

    std::vector<std::int64_t> Append(const std::vector<Score>& scores) override;
    void Tidy(bool savesWaiting) override;
    std::vector<RankedScore> BestPerName(DayNumber fromDay, DayNumber toDay, int limit) override;
    void Ping() override;

private:
    // Writes go through one connection, reads through another, so a board can be read
    // while a commit waits for the disk.
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
    void Close();

    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* keepBest_ = nullptr;
    sqlite3_stmt* dayTop_ = nullptr;
    sqlite3_stmt* allTop_ = nullptr;
    std::mutex writeMutex_;
    std::mutex readMutex_;
    int walPages_ = 0;  // the log's length after the last commit
};

}  // namespace zel::server
