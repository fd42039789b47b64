// The daily challenge against the real service on loopback: the day's seed (tomorrow's
// refused), a game played on that day's deals sent and ranked with the score the service
// computed, each forged or unfit save refused with nothing stored, and two instances on one
// PostgreSQL giving the same seed and the same table.
#include <gtest/gtest.h>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "DailyService.h"
#include "LeaderboardService.h"
#include "LeaderboardTestKit.h"
#include "PostgresDailyStore.h"
#include "SqliteDailyStore.h"
#include "engine/random.h"
#include "game/record/Replay.h"
#include "game/rules/GameModel.h"
#include "game/shape/ShapeCatalogue.h"

namespace zel::server {
namespace {

using namespace testkit;
using json = nlohmann::json;

// Reads the catalogue file on the first call and keeps the list for the rest of the run, so the
// returned reference stays valid. The games played here and the service under test take their
// shapes from this one list; with different lists a replay of the same moves need not give the
// same game.
const std::vector<PieceShape>& Catalogue() {
    static const std::vector<PieceShape> shapes =
        ToPieceShapes(LoadShapeCatalogue(ZELLORA_SOURCE_DIR "/assets/shapes/catalogue.json"));
    return shapes;
}

// A whole game on `seed`'s deals, placed first-fit until nothing fits: its replay and score.
std::pair<std::string, int> PlayedGame(std::uint32_t seed) {
    Random random(seed);
    // One Random is handed to NewGame and then to each Place, in that order. Drawing from it
    // anywhere else in between would shift the later deals away from those the seed gives.
    GameModel game(Catalogue());
    game.NewGame(random);
    Replay replay;
    replay.seed = seed;
    bool moved = true;
    while (!game.over && moved) {
        // Each pass places at most one piece: the first success ends all three loops, and the next
        // scan starts again at slot 0, row 7, column 0. A scan that places nothing leaves this
        // false and ends the game loop even if over is not set.
        moved = false;
        for (int s = 0; s < 3 && !moved; ++s)
            for (int r = 7; r >= 0 && !moved; --r)
                for (int c = 0; c < 8 && !moved; ++c)
                    if (game.Place(s, r, c, random) == MoveRefusal::None) {
                        // The replay counts slots from 1 while Place counts from 0, so a piece
                        // from slot 0 is written as 1. Row and column are written as they are.
                        replay.moves.push_back({s + 1, r, c, 1.0});
                        moved = true;
                    }
    }
    return {replay.ToText("score " + std::to_string(game.fields.score)), game.fields.score};
}

// One store the whole suite runs on. A text from missing is the reason to skip its tests; an empty
// one, the default, means they can run.
struct DailyKind {
    std::string name;
    std::function<std::unique_ptr<DailyStore>(const TempDir&)> open;
    std::function<std::string()> missing = [] { return std::string(); };
    // GoogleTest finds this by argument lookup and prints the name in its messages in place of the
    // object's raw bytes.
    friend void PrintTo(const DailyKind& k, std::ostream* os) { *os << k.name; }
};

// Set each time the Postgres kind opens its store, so that a test can open a second store on the
// same database.
std::string gSharedDailyDatabase;

std::vector<DailyKind> AllDailyKinds() {
    return {{"Sqlite", [](const TempDir& dir) { return std::make_unique<SqliteDailyStore>(dir / "scores.db.daily"); }},
            {"Postgres",
             [](const TempDir&) {
                 gSharedDailyDatabase = SharedPostgres().FreshDatabase();
                 return std::make_unique<PostgresDailyStore>(gSharedDailyDatabase);
             },
             PostgresMissing}};
}

class DailyTest : public testing::TestWithParam<DailyKind> {
protected:
    // A skip leaves the stores and services null. TearDown still runs after it, which is harmless
    // because resetting a null pointer does nothing.
    void SetUp() override {
        if (const std::string why = GetParam().missing(); !why.empty()) GTEST_SKIP() << why;
        scores_ = std::make_unique<SqliteScoreStore>(dir_ / "scores.db");
        daily_ = GetParam().open(dir_);
        Start(*daily_, dailyService_, service_, port_);
    }
    void TearDown() override {
        // The service goes before dailyService_ because its options hold a bare pointer to it.
        // Tests also call TearDown midway to restart: scores_, daily_ and dir_ are left alone, so
        // what was stored is still there for the next Start.
        service_.reset();
        dailyService_.reset();
        other_.reset();
        otherDaily_.reset();
        otherService_.reset();
    }

    // Limits are copied when this runs, so a test that changes savesPerName_ or queueLimit_ must
    // start the service again. The day is different: the lambda reads today_ at each call.
    DailyOptions Options() {
        DailyOptions d;
        d.secret = "a secret only the service knows";
        d.keys = kKeys;
        d.catalogue = Catalogue();
        d.today = [this] { return today_; };
        d.savesPerNamePerDay = savesPerName_;
        d.queueLimit = queueLimit_;
        return d;
    }
    // Builds the DailyService first, as the service is given its address. Port 0 lets the system
    // pick a free port, returned through port. To restart on the same pointers call TearDown
    // first, or the old DailyService is destroyed while the running service still points to it.
    void Start(DailyStore& store, std::unique_ptr<DailyService>& daily, std::unique_ptr<LeaderboardService>& service,
               int& port) {
        daily = std::make_unique<DailyService>(Options(), store);
        ServiceOptions options;
        options.keys = kKeys;
        options.daily = daily.get();
        service = std::make_unique<LeaderboardService>(std::move(options), *scores_);
        port = service->Start("127.0.0.1", 0, std::nullopt);
    }

    std::string Day(int offset = 0) const { return DailyService::IsoDate(today_ + offset); }

    httplib::Result Seed(const std::string& day, int port = 0) {
        httplib::Client c("127.0.0.1", port ? port : port_);
        return c.Get(("/daily/seed?day=" + day).c_str());
    }
    // Gives 0 for a failed or refused request, so a test that needs a real seed has to rule out 0
    // first.
    std::uint32_t SeedOf(const std::string& day) {
        const auto res = Seed(day);
        return res && res->status == 200 ? json::parse(res->body)["seed"].get<std::uint32_t>() : 0;
    }
    httplib::Result Save(const std::string& day, const std::string& name, const std::string& replay) {
        Form form{{"day", day}, {"name", name}, {"replay", replay}};
        // The signature covers day, name and replay in this order and is added last, so it does
        // not cover itself.
        form.emplace_back("sign", SignFields(kKeys, {day, name, replay}));
        httplib::Client c("127.0.0.1", port_);
        return PostForm(c, "/daily/save", form);
    }
    json Board(const std::string& day, const std::string& name = "", int port = 0) {
        httplib::Client c("127.0.0.1", port ? port : port_);
        const auto res = c.Get(("/daily/board?day=" + day + "&name=" + name).c_str());
        if (!res || res->status != 200) {
            // Marks the test failed without leaving it: the ASSERT macros return nothing and
            // cannot be used in a function with a result.
            ADD_FAILURE() << "board: " << (res ? res->body : "no reply");
            return {};
        }
        return json::parse(res->body);
    }

    // Declared before the stores and so destroyed after them, while their files may still be open.
    TempDir dir_;
    DayNumber today_ = *ParseDate("2027-1-4");
    int savesPerName_ = 30;
    std::size_t queueLimit_ = 64;
    std::unique_ptr<ScoreStore> scores_;
    std::unique_ptr<DailyStore> daily_;
    std::unique_ptr<DailyService> dailyService_;
    std::unique_ptr<LeaderboardService> service_;
    int port_ = 0;
    std::unique_ptr<DailyStore> otherDaily_;
    std::unique_ptr<DailyService> other_;
    std::unique_ptr<LeaderboardService> otherService_;
};

TEST_P(DailyTest, TheDaysSeedIsTheSameAllDayAndTomorrowsIsNotGiven) {
    const std::uint32_t today = SeedOf(Day());
    EXPECT_NE(today, 0u);
    EXPECT_EQ(SeedOf(Day()), today);
    EXPECT_NE(SeedOf(Day(-1)), today);
    for (const std::string& bad : {Day(1), std::string("2027-1-4"), std::string("tomorrow")}) {
        const auto res = Seed(bad);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << bad;
    }
}

TEST_P(DailyTest, APlayedGameIsRankedWithTheScoreTheServiceComputed) {
    // The edit below puts digits in front of the real score: "# score 250" becomes "# score
    // 99999250". The expected score stays the one the game itself reached.
    auto [replay, score] = PlayedGame(SeedOf(Day()));
    // The header's claim is only a comment: the service replays the game itself.
    replay.replace(replay.find("# score "), 8, "# score 99999");
    // A long game's replay is larger than the game's other posts may be.
    for (int i = 0; i < 60; ++i) replay += "# " + std::string(200, 'x') + "\n";
    const auto res = Save(Day(), "Ada", replay);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["score"], score);
    EXPECT_EQ(answer["rank"], 1);
    const json board = Board(Day(), "Ada");
    ASSERT_EQ(board["rows"].size(), 1u);
    EXPECT_EQ(board["rows"][0]["name"], "Ada");
    EXPECT_EQ(board["rows"][0]["score"], score);
    EXPECT_EQ(board["own"]["rank"], 1);
    EXPECT_TRUE(board["checked"].get<bool>());

    // Sent again after a lost answer: answered alike, counted once.
    const auto again = Save(Day(), "Ada", replay);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(json::parse(again->body)["score"], score);
    // Asks the store directly, since two equal answers alone would not show that only one row was
    // kept.
    EXPECT_EQ(daily_->BestOfDay(today_).size(), 1u);
}

TEST_P(DailyTest, WhatAPlayedGameCannotHaveIsRefusedAndNothingStored) {
    const auto [good, score] = PlayedGame(SeedOf(Day()));
    const auto [yesterdays, unused] = PlayedGame(SeedOf(Day(-1)));
    std::string edited = good;
    const std::size_t at = edited.find("\nplace ");
    // The search for the line's end starts at at + 1 because at is itself a newline; from at the
    // length would be 0 and the old move would stay.
    edited.replace(at, edited.find('\n', at + 1) - at, "\nplace 1 -4 -4");
    // Cuts from the last move on but keeps the newline before it, so the text still ends in a
    // whole line.
    const std::string unfinished = good.substr(0, good.rfind("\nplace ") + 1);
    const struct {
        const char* what;
        std::string day, replay;
        int status;
    } cases[] = {
        {"another day's seed", Day(), yesterdays, 422},
        {"an edited placement", Day(), edited, 422},
        {"a game that does not reach its end", Day(), unfinished, 422},
        {"a line a played game does not have", Day(), good + "shape 1 1\n", 422},
        {"tomorrow", Day(1), good, 400},
        {"oversized", Day(), good + std::string(kMaxDailyBodyBytes, '#'), 413},
    };
    for (const auto& c : cases) {
        const auto res = Save(c.day, "Mallory", c.replay);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    }
    // Posted without Save, which would sign it properly. The game is a good one, so the signature
    // is the only reason left for a refusal.
    Form unsigned_{{"day", Day()}, {"name", "Mallory"}, {"replay", good}, {"sign", std::string(32, '0')}};
    httplib::Client c("127.0.0.1", port_);
    const auto forged = PostForm(c, "/daily/save", unsigned_);
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    EXPECT_TRUE(Board(Day())["rows"].empty());
    EXPECT_TRUE(daily_->BestOfDay(today_).empty());
    (void)score;
    (void)unused;
}

TEST_P(DailyTest, AFloodFromOneNameAndAFullQueueAreTurnedAway) {
    TearDown();
    savesPerName_ = 2;
    Start(*daily_, dailyService_, service_, port_);
    const std::uint32_t seed = SeedOf(Day());
    // The trailing comment makes each replay's text different; the same text sent again would be
    // counted once. With a limit of 2, these two pass and the third gets 429.
    for (int n = 0; n < 2; ++n) EXPECT_EQ(Save(Day(), "Bot", PlayedGame(seed).first + "# " + std::to_string(n) + "\n")->status, 200);
    const auto third = Save(Day(), "Bot", PlayedGame(seed).first + "# 3\n");
    EXPECT_EQ(third->status, 429);
    EXPECT_TRUE(third->has_header("Retry-After"));

    TearDown();
    queueLimit_ = 0;
    Start(*daily_, dailyService_, service_, port_);
    // With a queue limit of 0 even the first save finds no room. A new name keeps the limit per
    // name out of the answer.
    const auto busy = Save(Day(), "Eve", PlayedGame(seed).first);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "1");
}

TEST_P(DailyTest, ANameFurtherDownTheTableGetsItsOwnRank) {
    std::vector<DailyScore> rows;
    // Scores fall by one from 1000, so p110 has 1000 - 110 = 890 with 110 names above it: rank
    // 111, outside the 100 rows the board returns.
    for (int i = 0; i < 120; ++i) rows.push_back({0, today_, "p" + std::to_string(i), 1000 - i, 10, "d" + std::to_string(i)});
    daily_->Append(rows);
    TearDown();
    Start(*daily_, dailyService_, service_, port_);
    const json board = Board(Day(), "p110");
    EXPECT_EQ(board["rows"].size(), 100u);
    EXPECT_EQ(board["rows"][0]["name"], "p0");
    EXPECT_EQ(board["own"]["rank"], 111);
    EXPECT_EQ(board["own"]["score"], 890);
}

TEST_P(DailyTest, TwoInstancesOnOneDatabaseGiveTheSameSeedAndTable) {
    if (GetParam().name != "Postgres") GTEST_SKIP() << "one SQLite file has one service";
    otherDaily_ = std::make_unique<PostgresDailyStore>(gSharedDailyDatabase);
    int otherPort = 0;
    Start(*otherDaily_, other_, otherService_, otherPort);
    EXPECT_EQ(Seed(Day(), otherPort)->body, Seed(Day())->body);
    const std::uint32_t seed = SeedOf(Day());
    ASSERT_EQ(Save(Day(), "Ada", PlayedGame(seed).first)->status, 200);
    // The other instance reads a day's table again once it is a second old: wait for that,
    // at most a few seconds.
    json theirs;
    // Each try stores its answer in theirs, so the checks below see the last board read, still
    // without rows if the time ran out.
    WaitUntil([&] { return !(theirs = Board(Day(), "", otherPort))["rows"].empty(); }, std::chrono::seconds(5));
    EXPECT_EQ(theirs["rows"], Board(Day())["rows"]);
    EXPECT_EQ(theirs["rows"].size(), 1u);
}

// The kinds are listed when the tests are registered, but a store is opened only in SetUp, so
// listing Postgres needs no database.
INSTANTIATE_TEST_SUITE_P(Stores, DailyTest, testing::ValuesIn(AllDailyKinds()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zel::server
