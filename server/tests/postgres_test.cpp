// The PostgreSQL store beyond what every store answers alike: its tables created once and
// refused when a newer program wrote them, and several service instances on one database
// agreeing although each keeps boards in memory.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <thread>

#include "LeaderboardService.h"
#include "LeaderboardTestKit.h"

using namespace zel::server;
using namespace zel::server::testkit;

namespace {

class PostgresStore : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = PostgresMissing(); !why.empty()) GTEST_SKIP() << why;
    }
};

std::vector<std::string> Names(ScoreStore& store) {
    std::vector<std::string> names;
    for (const auto& row : store.BestPerName(INT_MIN, INT_MAX, INT_MAX)) names.push_back(row.playerName);
    return names;
}

TEST_F(PostgresStore, TablesAreMadeOnFirstStartKeptAfterAndANewerLayoutIsRefused) {
    const std::string url = SharedPostgres().FreshDatabase();
    {
        PostgresScoreStore first(url);
        Score ann;
        ann.playerName = "Ann";
        ann.point1 = 3;
        first.Append({ann});
    }
    // Two more instances starting on the same database at once find the tables made.
    std::unique_ptr<PostgresScoreStore> second, third;
    std::thread other([&] { third = std::make_unique<PostgresScoreStore>(url); });
    second = std::make_unique<PostgresScoreStore>(url);
    other.join();
    EXPECT_EQ(Names(*second), std::vector<std::string>{"Ann"});
    EXPECT_EQ(Names(*third), std::vector<std::string>{"Ann"});
    EXPECT_EQ(PostgresTestServer::Sql(url, "SELECT version FROM schema_version"),
              std::vector<std::string>{std::to_string(PostgresScoreStore::kSchemaVersion)});

    PostgresTestServer::Sql(url, "UPDATE schema_version SET version = version + 1");
    try {
        PostgresScoreStore newer(url);
        ADD_FAILURE() << "a database from a newer program was opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

TEST_F(PostgresStore, NonUtf8DatabaseIsRefused) {
    SharedPostgres().Sql(SharedPostgres().Url("postgres"),
                         "CREATE DATABASE latin ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0");
    EXPECT_THROW(PostgresScoreStore(SharedPostgres().Url("latin")), StoreError);
}

TEST_F(PostgresStore, DescriptionForLogsHasNoPassword) {
    const struct {
        const char* url;
        const char* described;
    } cases[] = {
        {"postgresql://ann:Hunter2Secret@db.example:5433/scores", "postgresql://ann@db.example:5433/scores"},
        {"postgresql://ann@127.0.0.1/scores?password=Hunter2Secret", "postgresql://ann@127.0.0.1/scores"},
        {"host=10.0.0.5 port=5432 dbname=scores user=ann password=Hunter2Secret",
         "postgresql://ann@10.0.0.5:5432/scores"},
        {"postgresql://ann:Hunter2Secret@[broken", "a PostgreSQL database (connection string not understood)"},
    };
    for (const auto& c : cases) EXPECT_EQ(PostgresScoreStore::Describe(c.url), c.described) << c.url;
}

// Two service instances, each with its own store object and boards in memory, on one database:
// a save through either is on its own boards at once and reaches the other's through the
// database's notification, without the window being read again; when the other's feed
// breaks, it reads its boards again once it is back.
TEST_F(PostgresStore, TwoInstancesAgreeAfterSavesThroughBothWithoutReadingTheWindowAgain) {
    const std::string url = SharedPostgres().FreshDatabase();
    PostgresScoreStore storeA(url), storeB(url);
    const DayNumber today = *ParseDate("2025-3-7");
    auto options = [&] {
        ServiceOptions o;
        o.keys = kKeys;
        o.today = [today] { return today; };
        return o;
    };
    LeaderboardService a(options(), storeA), b(options(), storeB);
    const int ports[] = {a.Start("127.0.0.1", 0, std::nullopt), b.Start("127.0.0.1", 0, std::nullopt)};
    using Board = std::multiset<std::pair<int, std::string>>;
    auto board = [&](int instance) {
        httplib::Client client("127.0.0.1", ports[instance]);
        const auto res = PostForm(client, "/point/get2", BoardForm("2025-3-7", "2025-3-8"));
        EXPECT_TRUE(res && res->status == 200);
        Board seen;
        if (res) for (const auto& [n, p] : NamesAndPoints(res->body)) seen.emplace(p, n);
        return seen;
    };
    // The other instance hears of a commit a moment after it: asked until it agrees.
    auto eventually = [&](int instance, const Board& expected) {
        Board seen;
        WaitUntil([&] { return (seen = board(instance)) == expected; }, std::chrono::seconds(5));
        return seen;
    };

    std::mt19937 random(17);
    std::map<std::string, int> best;
    auto expectedBoard = [&] {
        Board expected;
        for (const auto& [n, p] : best) expected.emplace(p, n);
        return expected;
    };
    auto saveThrough = [&](int through, const std::string& name, int points) {
        httplib::Client client("127.0.0.1", ports[through]);
        const auto res = PostForm(client, "/point/save2", SaveForm({.name = name, .point1 = points}));
        ASSERT_TRUE(res && res->status == 200);
        best[name] = std::max(best.count(name) ? best[name] : INT_MIN, points);
    };
    for (int i = 0; i < 40; ++i) {
        const int through = static_cast<int>(random() % 2);
        saveThrough(through, "p" + std::to_string(random() % 8), static_cast<int>(random() % 50));
        ASSERT_EQ(board(through), expectedBoard()) << "save " << i << " through " << through << ", its own board";
        ASSERT_EQ(eventually(1 - through, expectedBoard()), expectedBoard())
            << "save " << i << " through " << through << ", the other's board";
    }
    // Each instance read the window once, when it was first asked for.
    EXPECT_EQ(storeA.BoardReads(), 1u);
    EXPECT_EQ(storeB.BoardReads(), 1u);

    // A's feed breaks (its listening session is ended): what B saves meanwhile may pass it
    // by, so once A listens again it reads its boards again.
    PostgresTestServer::Sql(url,
                            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'LISTEN zellora_scores' "
                            "AND pid <> pg_backend_pid()");
    saveThrough(1, "late", 99);
    EXPECT_EQ(eventually(0, expectedBoard()), expectedBoard());
    EXPECT_EQ(eventually(1, expectedBoard()), expectedBoard());
    EXPECT_GE(storeA.BoardReads(), 1u);
}

}  // namespace
