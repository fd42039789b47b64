// The PostgreSQL store beyond what every store answers alike: its tables created once and
// refused when a newer program wrote them, and several service instances on one database
// agreeing although each keeps boards in memory.
#include <gtest/gtest.h>

#include <climits>
#include <random>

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

// Two service instances, each with its own store object and board cache, on one database.
TEST_F(PostgresStore, EverySaveThroughOneInstanceIsInTheNextBoardOfTheOther) {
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
    auto board = [&](int instance) {
        httplib::Client client("127.0.0.1", ports[instance]);
        const auto res = PostForm(client, "/point/get2", BoardForm("2025-3-7", "2025-3-8"));
        EXPECT_TRUE(res && res->status == 200);
        return res ? NamesAndPoints(res->body) : std::vector<std::pair<std::string, int>>{};
    };

    // Random saves through either instance; after each, both instances' boards (cached ones
    // included) must equal a recount.
    std::mt19937 random(17);
    std::map<std::string, int> best;
    for (int i = 0; i < 40; ++i) {
        const int through = static_cast<int>(random() % 2);
        const std::string name = "p" + std::to_string(random() % 8);
        const int points = static_cast<int>(random() % 50);
        httplib::Client client("127.0.0.1", ports[through]);
        const auto res = PostForm(client, "/point/save2", SaveForm({.name = name, .point1 = points}));
        ASSERT_TRUE(res && res->status == 200);
        best[name] = std::max(best.count(name) ? best[name] : INT_MIN, points);

        std::multiset<std::pair<int, std::string>> expected;
        for (const auto& [n, p] : best) expected.emplace(p, n);
        for (int instance : {1 - through, through, 1 - through}) {
            std::multiset<std::pair<int, std::string>> seen;
            for (const auto& [n, p] : board(instance)) seen.emplace(p, n);
            ASSERT_EQ(seen, expected) << "save " << i << " through " << through << ", board from " << instance;
        }
    }
}

}  // namespace
