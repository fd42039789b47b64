// The daily challenge's requests and records: the signed save as the service checks it
// (the expected digest worked out outside this code), the replies it reads, the calendar
// steps its days take, and the streak of days in a row.
#include <gtest/gtest.h>

#include "game/api/APIDaily.h"
#include "game/config/DeploymentSettings.h"
#include "game/home/DailyChallenge.h"
#include "platform/openssl/OpenSslCipher.h"

using namespace zel;

TEST(DailyApi, TheSaveIsSignedOverDayNameAndReplayInThatOrder) {
    LeaderBoardSettings s;
    s.enabled = true;
    // Nothing is sent in this test: Save only builds the form and boardUrl only the address, so no
    // server has to listen here.
    s.baseUrl = "http://127.0.0.1:9";
    s.gameId = "0123456789abcdef01234567";
    s.secretKey = "s3cr3tK";
    s.privateKey = "pr1vat";
    OpenSslCipher cipher;
    // The environment holds plain pointers to the settings and the cipher, so both locals must
    // outlive it.
    LeaderBoardEnv env;
    env.settings = &s;
    env.cipher = &cipher;
    const Form f = APIDaily::Save(env, "2027-01-04", "Zo\xC3\xAB", "seed 5 0\ntap Play\n");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].name, "day");
    EXPECT_EQ(f[1].value, "Zo\xC3\xAB");  // sent as typed, signed with "?" for the letter
    EXPECT_EQ(f[2].value, "seed 5 0\ntap Play\n");
    EXPECT_EQ(f[3].name, "sign");
    // A fixed digest pins the signing order as well as the contents: a change to the day, name or
    // replay passed above needs a new value here.
    EXPECT_EQ(f[3].value, "1afc024a52c5f2dc7e96d7a7d9176b59");
    // The name is escaped byte by byte as UTF-8, and its "&" becomes %26, since a bare one would
    // end the name parameter early.
    EXPECT_EQ(APIDaily::boardUrl(env, "2027-01-04", "Zo\xC3\xAB & co"),
              "http://127.0.0.1:9/daily/board?day=2027-01-04&name=Zo%C3%AB%20%26%20co");
}

TEST(DailyApi, RepliesReadOnlyInTheirOwnShape) {
    // The player's own row comes apart from the listed ones, so it can carry a rank such as 140
    // while rows holds a single entry.
    const auto board = DailyBoard::Parse(
        R"({"day":"2027-01-04","checked":true,"rows":[{"rank":1,"name":"Ann","score":900}],)"
        R"("own":{"rank":140,"name":"Bob","score":12}})");
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->checked);
    ASSERT_EQ(board->rows.size(), 1u);
    EXPECT_EQ(board->rows[0].name, "Ann");
    ASSERT_TRUE(board->own);
    EXPECT_EQ(board->own->rank, 140);
    EXPECT_FALSE(DailyBoard::Parse(R"({"day":"2027-01-04","rows":[{"rank":"1","name":"Ann","score":9}]})"));
    EXPECT_FALSE(DailyBoard::Parse("<html>"));
    // 4294967295 is the largest unsigned 32-bit value. The two seeds refused below lie just
    // outside the range: wrapped to 32 bits, -1 would pass for this same seed and 4294967296 for
    // 0.
    const auto seed = DailySeed::Parse(R"({"day":"2027-01-04","seed":4294967295})");
    ASSERT_TRUE(seed);
    EXPECT_EQ(seed->seed, 4294967295u);
    EXPECT_FALSE(DailySeed::Parse(R"({"day":"2027-01-04","seed":-1})"));
    EXPECT_FALSE(DailySeed::Parse(R"({"day":"2027-01-04","seed":4294967296})"));
    // A 422 is a final answer, neither ok nor worth sending again, and its error text is read out
    // of the JSON body.
    const DailyReply refused{true, 422, R"({"error":"the replay does not reach the end of its game"})"};
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.retryLater());
    EXPECT_EQ(refused.error(), "the replay does not reach the end of its game");
    // No answer at all, a 503 and a 429 are passing conditions, so these replies allow another try
    // later.
    EXPECT_TRUE((DailyReply{false, 0, ""}).retryLater());
    EXPECT_TRUE((DailyReply{true, 503, ""}).retryLater());
    EXPECT_TRUE((DailyReply{true, 429, ""}).retryLater());
}

TEST(DailyApi, DaysStepOverMonthsYearsAndLeapDays) {
    // A step of 0 makes AddDays a plain check of the format: a real day comes back unchanged,
    // while a thirteenth month, missing zeros or a trailing character give an empty string.
    const struct {
        const char* day;
        int by;
        const char* expected;
    } cases[] = {{"2027-01-01", -1, "2026-12-31"}, {"2024-02-28", 1, "2024-02-29"}, {"2023-02-28", 1, "2023-03-01"},
                 {"2027-01-04", 0, "2027-01-04"},  {"2027-13-01", 0, ""},           {"2027-1-4", 0, ""},
                 {"2027-01-04x", 0, ""},           {"", 0, ""}};
    for (const auto& c : cases) EXPECT_EQ(APIDaily::AddDays(c.day, c.by), c.expected) << c.day << " " << c.by;
}

TEST(DailyApi, TheStreakCountsOnlyWhileNoDayIsMissed) {
    // The unusable keptDay is dropped by itself; best, streak and lastDay from the same text are
    // still read.
    DailyRecord r = DailyRecord::FromJson(R"({"best":300,"streak":4,"lastDay":"2027-01-03","keptDay":"nonsense"})");
    EXPECT_EQ(r.best, 300);
    EXPECT_EQ(r.keptDay, "");  // not a day: ignored
    EXPECT_EQ(r.StreakOn("2027-01-03"), 4);
    EXPECT_EQ(r.StreakOn("2027-01-04"), 4);  // today not played yet: still running
    EXPECT_EQ(r.StreakOn("2027-01-05"), 0);  // a day missed
    // Text that is not whole JSON gives a record with no streak instead of an error.
    EXPECT_EQ(DailyRecord::FromJson("{broken").streak, 0);
}
