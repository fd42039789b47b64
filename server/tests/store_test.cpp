// Every score store ranks any window the way a plain recount of its saves does: each name's
// best, highest first, equal points by the earlier save; on short windows read day by day and
// long ones read from the top down alike. A SQLite file from before the per-day bests is
// upgraded on opening and ranks the same.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <tuple>

#include "LeaderboardTestKit.h"

using namespace zel::server;
using namespace zel::server::testkit;

namespace {

std::vector<RankedScore> Recount(const std::vector<Score>& saved, DayNumber from, DayNumber to, int limit) {
    std::map<std::string, std::size_t> best;  // name -> index of the first save reaching its best
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].day < from || saved[i].day >= to) continue;
        const auto it = best.find(saved[i].playerName);
        if (it == best.end() || saved[i].point1 > saved[it->second].point1) best[saved[i].playerName] = i;
    }
    std::vector<std::tuple<int, std::size_t>> order;
    for (const auto& [name, i] : best) order.emplace_back(-saved[i].point1, i);
    std::sort(order.begin(), order.end());
    std::vector<RankedScore> rows;
    for (std::size_t r = 0; r < order.size() && r < static_cast<std::size_t>(limit); ++r) {
        const Score& s = saved[std::get<1>(order[r])];
        rows.push_back({s.playerId, s.playerName, s.key1, s.point1});
    }
    return rows;
}

// Saves spread over 60 days, few names and few points so that ties are everywhere, in
// batches as the committer writes them.
std::vector<Score> RandomSaves(ScoreStore& store, DayNumber first) {
    std::mt19937 rng(77);
    std::vector<Score> saved;
    for (int batch = 0; batch < 60; ++batch) {
        std::vector<Score> scores;
        for (int i = 0; i < 25; ++i) {
            Score s;
            s.playerName = "p" + std::to_string(rng() % 150);
            s.point1 = static_cast<int>(rng() % 12) - 2;
            s.playerId = static_cast<int>(saved.size() + scores.size());
            s.key1 = "k" + std::to_string(s.playerId);
            s.day = first + static_cast<DayNumber>(rng() % 60);
            scores.push_back(s);
        }
        store.Append(scores);
        saved.insert(saved.end(), scores.begin(), scores.end());
    }
    return saved;
}

const struct {
    int from, to;  // days from the first
    int limit;
} kWindows[] = {
    {0, 1, 100}, {5, 6, 100}, {10, 17, 100}, {3, 33, 100}, {0, 40, 100}, {0, 41, 100}, {0, 60, 100},
    {20, 1020, 100}, {-1000, 61, 100}, {0, 60, 10}, {0, 8, 3}, {61, 70, 100}, {30, 20, 100}, {0, 60, INT_MAX},
};

class StoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (const std::string why = GetParam().missing(); !why.empty()) GTEST_SKIP() << why;
        store_ = GetParam().open(dir_);
    }
    TempDir dir_;
    std::unique_ptr<ScoreStore> store_;
};

TEST_P(StoreTest, AnyWindowRanksLikeARecount) {
    const DayNumber first = 20000;
    const auto saved = RandomSaves(*store_, first);
    for (const auto& w : kWindows) {
        EXPECT_EQ(store_->BestPerName(first + w.from, first + w.to, w.limit),
                  Recount(saved, first + w.from, first + w.to, w.limit))
            << "days " << w.from << ".." << w.to << ", " << w.limit << " rows";
    }
    EXPECT_EQ(store_->BestPerName(INT_MIN, INT_MAX, INT_MAX), Recount(saved, INT_MIN, INT_MAX, INT_MAX));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::ValuesIn(AllStoreKinds()),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

TEST(SqliteLayout, FileFromBeforeTheDailyBestsIsUpgradedOnOpening) {
    TempDir dir;
    const std::string path = dir / "old.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, R"sql(
            PRAGMA journal_mode=WAL;
            CREATE TABLE scores (id INTEGER PRIMARY KEY, day INTEGER NOT NULL, player_id INTEGER NOT NULL,
              player_name TEXT NOT NULL, key1 TEXT NOT NULL, key2 TEXT NOT NULL, key3 TEXT NOT NULL,
              point1 INTEGER NOT NULL, point2 INTEGER NOT NULL, point3 INTEGER NOT NULL);
            CREATE INDEX scores_by_day_id ON scores (day, id, player_name, point1);
            INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) VALUES
              (20000, 1, 'Ann', 'a1', '', '', 50, 0, 0), (20000, 2, 'Bob', 'b1', '', '', 70, 0, 0),
              (20000, 3, 'Ann', 'a2', '', '', 70, 0, 0), (20001, 4, 'Ann', 'a3', '', '', 90, 0, 0),
              (20001, 5, 'Bob', 'b2', '', '', 60, 0, 0), (20001, 6, 'Ann', 'a4', '', '', 90, 0, 0);
        )sql", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    SqliteScoreStore store(path);
    using Rows = std::vector<RankedScore>;
    EXPECT_EQ(store.BestPerName(20000, 20001, 100), (Rows{{2, "Bob", "b1", 70}, {3, "Ann", "a2", 70}}));
    EXPECT_EQ(store.BestPerName(20000, 20002, 100), (Rows{{4, "Ann", "a3", 90}, {2, "Bob", "b1", 70}}));
    EXPECT_EQ(store.BestPerName(0, 30000, 100), (Rows{{4, "Ann", "a3", 90}, {2, "Bob", "b1", 70}}));
    // And it goes on keeping them.
    Score s;
    s.playerName = "Bob";
    s.point1 = 95;
    s.key1 = "b3";
    s.playerId = 7;
    s.day = 20001;
    store.Append({s});
    EXPECT_EQ(store.BestPerName(20001, 20002, 100), (Rows{{7, "Bob", "b3", 95}, {4, "Ann", "a3", 90}}));
}

}  // namespace
