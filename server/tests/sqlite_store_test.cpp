// The SQLite score store under a steady stream of commits: its write-ahead log is copied back
// and started over between commits, so it stays short while saves keep coming, and nothing
// committed is lost on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "LeaderboardTestKit.h"
#include "SqliteScoreStore.h"

using namespace zel::server;
using namespace zel::server::testkit;

namespace {

TEST(SqliteStore, LogStaysShortUnderSteadyCommitsAndKeepsEveryScore) {
    TempDir dir;
    SqliteScoreStore store(dir / "scores.db");
    // Each score about a page, each commit about 20 pages: 120 commits write some 2 400 pages,
    // more than twice the length at which the log is copied back.
    const std::string bulky(3000, 'k');
    constexpr int kCommits = 120, kPerCommit = 20;
    std::uintmax_t longest = 0;
    for (int c = 0; c < kCommits; ++c) {
        std::vector<Score> batch;
        for (int i = 0; i < kPerCommit; ++i) {
            Score s;
            s.playerName = "p" + std::to_string(c * kPerCommit + i);
            s.key1 = bulky;
            s.point1 = c * kPerCommit + i;
            s.day = 20000;
            batch.push_back(std::move(s));
        }
        store.Append(batch);
        store.Tidy(false);
        longest = std::max(longest, std::filesystem::file_size(dir / "scores.db-wal"));
    }
    // 1 000 pages of 4 KiB plus one commit's pages, with room to spare; a log that is never
    // started over would be some 10 MB by now.
    EXPECT_LT(longest, 6u << 20);
    const auto rows = store.BestPerName(20000, 20001, kCommits * kPerCommit + 1);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCommits * kPerCommit));
    EXPECT_EQ(rows.front().point1, kCommits * kPerCommit - 1);
    EXPECT_EQ(rows.back().point1, 0);
    EXPECT_EQ(rows.front().key1, bulky);
}

}  // namespace
