// The leaderboard protocol against a real HTTP server on loopback: the exact forms on the
// wire with their signatures (expected digests worked out outside this code), the date
// windows, what each kind of failure hands back, and the reply record.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/calendar.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/api/APILeaderBoard.h"
#include "game/config/DeploymentSettings.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/openssl/OpenSslCipher.h"
#include "platform/utf8proc/Utf8procText.h"
#include "LoopbackServer.h"

using namespace zel;
using zel::testing::LoopbackServer;

namespace {

// Runs leaderboard requests from form building to the completion callback, with a scene, an HTTP
// client and a loopback server in one process. A form is built and signed from the settings and
// the fixed clock, a routine sends it, and Run steps frames until the completion stores the reply
// text. The server's record of what it saw is then compared with literal bodies. Date windows and
// reply parsing are checked without any traffic. Each test builds its own Protocol, so no clock,
// settings or pending request carries over between tests.
constexpr const char* kGameId = "0123456789abcdef01234567";

// The literal signatures below are digests over these key and game id values, so changing one of
// them means working out the digests again. The default timeout of 10 seconds is longer than Run's
// limit of 5, so a request that hangs by mistake is reported by Run; the failure test passes a
// shorter timeout to see the client's own limit act.
LeaderBoardSettings TestSettings(const std::string& baseUrl, double timeout = 10) {
    LeaderBoardSettings s;
    s.enabled = true;
    s.baseUrl = baseUrl;
    s.gameId = kGameId;
    s.secretKey = "s3cr3tK";
    s.privateKey = "pr1vat";
    s.timeoutSeconds = timeout;
    return s;
}

// A scene with the real HTTP client, cipher and Unicode services and one object to run
// request routines on, at a fixed local date.
struct Protocol {
    // The services are declared before the scene that holds pointers to them. Members are
    // destroyed in reverse order, so the scene and its routines go while the client, cipher and
    // log still exist.
    CurlHttpClient http;
    OpenSslCipher cipher;
    Utf8procText unicode;
    Log log;
    LeaderBoardSettings settings;
    // One minute before a year ends, so the end date of a window, which is tomorrow, falls in the
    // next year.
    LocalDateTime now{2025, 12, 31, 23, 59, 0};
    std::unique_ptr<Scene> scene;
    GameObject* host = nullptr;

    explicit Protocol(LeaderBoardSettings s) : settings(std::move(s)) {
        Services services;
        services.log = &log;
        services.http = &http;
        services.cipher = &cipher;
        services.unicode = &unicode;
        // Reads the member at each call, so a test can move the clock by assigning now after the
        // scene is built. It holds this, so a Protocol must stay where it was constructed.
        services.localNow = [this] { return now; };
        scene = std::make_unique<Scene>(services);
        scene->BeginLoad();
        host = scene->CreateObject("Host");
        host->AddComponent<Holder>();
        scene->EndLoad();
        scene->Frame(1.f / 60);
    }
    // Adds nothing of its own; it gives the host a component to start routines on, which ties
    // their life to that object.
    struct Holder : Behaviour<Holder> {};
    LeaderBoardEnv env() const { return LeaderBoardEnv::Of(*scene, &settings); }

    // Starts a request routine and steps frames (giving the network real time) until its
    // completion has run; answers what it was handed. Fails after `limit` real seconds.
    std::optional<std::string> Run(Routine r, double limit = 5) {
        bool called = false;
        std::optional<std::string> got;
        // Set before the routine starts, because a routine that sends nothing may complete inside
        // StartCoroutine; the loop below is then skipped.
        finish = [&](const std::optional<std::string>& t) {
            called = true;
            got = t;
        };
        host->GetComponent<Holder>()->StartCoroutine(std::move(r));
        // The limit is real time on a steady clock, while the scene advances a sixtieth of a
        // second per pass however long the network wait took.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!called && std::chrono::steady_clock::now() < until) {
            http.WaitForActivity(10);
            scene->Frame(1.f / 60);
        }
        // The result starts as nullopt, which is also what a failed request hands back, so this
        // check is what tells a failure from a completion that never ran.
        EXPECT_TRUE(called) << "the request never completed";
        return got;
    }
    // Looks up finish when the reply arrives, not when this is called. Callers pass Finish() while
    // building the routine, before Run has installed its receiver.
    OnFinished Finish() {
        return [this](const std::optional<std::string>& t) { finish(t); };
    }
    std::function<void(const std::optional<std::string>&)> finish;
};

// Joins the raw values without percent-encoding, so it shows field order and is not the exact wire
// text. Fields a=1 and b=2 give a=1&b=2; the first gets no separator because out is still empty.
std::string Body(const Form& form) {
    std::string out;
    for (const FormField& f : form) out += (out.empty() ? "" : "&") + f.name + "=" + f.value;
    return out;
}

}  // namespace

TEST(LeaderBoardProtocol, TheTableRequestGoesOutFieldByFieldInOrderAndSigned) {
    LoopbackServer server;
    server.Answer("/point/get2", [](const LoopbackServer::Seen&) { return LoopbackServer::Reply{200, R"({"point_top":[]})"}; });
    Protocol p(TestSettings(server.baseUrl()));
    const auto reply = p.Run(APILeaderBoard::GetUrl(p.env(), APILeaderBoard::GetByDay(p.env(), DAY::TODAY), p.Finish()));
    EXPECT_EQ(reply, std::optional<std::string>(R"({"point_top":[]})"));
    const auto seen = server.seen();
    // Stops the test here if the count is wrong, since the lines below index the first request.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/point/get2");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    // md5("s3cr3tK" "pr1vat" gameId "2025-12-31" "2026-1-1")
    EXPECT_EQ(seen[0].body, std::string("start_time=2025-12-31&end_time=2026-1-1&game_id=") + kGameId +
                                "&signature=f6852ccce3394688491adc18504b26ed");
}

// Only the outgoing request matters here, so no answer is registered and the text Run returns is
// ignored. Both cases share one server, whose record grows, so the newest entry is the one
// compared.
TEST(LeaderBoardProtocol, ASubmissionGoesOutFieldByFieldInOrderAndSigned) {
    LoopbackServer server;
    Protocol p(TestSettings(server.baseUrl()));
    struct Case {
        std::string name, key1;
        int points[3];
        std::string body;
    };
    const Case cases[] = {
        // md5(constants gameId "0" "Player" "120" "0" "0"): empty keys add nothing.
        {"Player", "", {120, 0, 0},
         std::string("game_id=") + kGameId +
             "&player_id=0&player_name=Player&key1=&key2=&key3=&point1=120&point2=0&point3=0"
             "&signature=f9a5ac44114b5d44f12c17fffd829954"},
        // The name goes out in UTF-8, percent-encoded; the signature counts its "ë" as "?".
        // A negative point keeps its minus sign in the field and in the signed text.
        {"Zo\xC3\xAB", "a", {-5, 0, 7},
         std::string("game_id=") + kGameId +
             "&player_id=0&player_name=Zo%C3%AB&key1=a&key2=&key3=&point1=-5&point2=0&point3=7"
             "&signature=25aac4a0a68bf968d9d2892d6ef56e75"},
    };
    for (const Case& c : cases) {
        const Form form = APILeaderBoard::Save(p.env(), 0, c.name, c.key1, "", "", c.points[0], c.points[1], c.points[2]);
        p.Run(APILeaderBoard::PostUrl(p.env(), form, p.Finish()));
        const auto seen = server.seen();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().path, "/point/save2");
        EXPECT_EQ(seen.back().body, c.body) << c.name;
    }
}

// Builds forms without sending them, so the address is never contacted. The end is the day after
// now and the start is a count of days back: for a week from 2025-3-7, seven days back is
// 2025-2-28. Months and days carry no leading zero.
TEST(LeaderBoardProtocol, DateWindowsStepWholeDaysAcrossMonthsYearsAndLeapDays) {
    Protocol p(TestSettings("http://127.0.0.1:9"));
    struct Case {
        LocalDateTime now;
        DAY day;
        const char *start, *end;
    };
    const Case cases[] = {
        {{2025, 12, 31, 23, 59, 59}, DAY::TODAY, "2025-12-31", "2026-1-1"},
        {{2025, 3, 7, 0, 0, 0}, DAY::MONTH, "2025-2-5", "2025-3-8"},  // 30 days, not a month
        {{2025, 3, 7, 12, 0, 0}, DAY::WEEK, "2025-2-28", "2025-3-8"},
        {{2024, 3, 6, 8, 0, 0}, DAY::WEEK, "2024-2-28", "2024-3-7"},  // through the leap day
        {{2024, 2, 28, 8, 0, 0}, DAY::TODAY, "2024-2-28", "2024-2-29"},
        {{2024, 2, 29, 8, 0, 0}, DAY::TODAY, "2024-2-29", "2024-3-1"},
        {{2026, 1, 3, 9, 0, 0}, DAY::WEEK, "2025-12-27", "2026-1-4"},  // back over a year end
        {{2025, 4, 30, 0, 0, 1}, DAY::TODAY, "2025-4-30", "2025-5-1"},
        {{2026, 9, 27, 10, 0, 0}, DAY::ALLTIME, "2024-1-1", "2026-9-28"},  // 1000 days back
        {{2026, 9, 27, 10, 0, 0}, static_cast<DAY>(7), "", "2026-9-28"},  // no such period
    };
    for (const Case& c : cases) {
        p.now = c.now;
        const Form f = APILeaderBoard::GetByDay(p.env(), c.day);
        // An unknown period still yields all four fields, with an empty start, so the indexes
        // below hold for the last case too.
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(f[0].value, c.start) << APILeaderBoard::DateText(c.now);
        EXPECT_EQ(f[1].value, c.end) << APILeaderBoard::DateText(c.now);
        EXPECT_EQ(f[2].value, kGameId);
        // An MD5 digest in hex has 32 characters; its value is checked in the request tests above.
        EXPECT_EQ(f[3].value.size(), 32u);
    }
    // 1000 days back is exactly that many days, whatever lies between.
    p.now = {2026, 9, 27, 10, 0, 0};
    const Form all = APILeaderBoard::GetByDay(p.env(), DAY::ALLTIME);
    // 366 days of 2024 and 365 of 2025 make 731, and 2026-9-27 lies 269 days after 2026-1-1, which
    // gives 1000.
    EXPECT_EQ(DaysFromCivil(2026, 9, 27) - DaysFromCivil(2024, 1, 1), 1000);
    // Position 0 means the body begins with this text, which fixes the names and order of the
    // first two fields.
    EXPECT_EQ(Body(all).find("start_time=2024-1-1&end_time=2026-9-28"), 0u);
}

// Callers can tell no usable reply (nullopt) from a successful but empty one (empty string). The
// status 500 case carries a well-formed table to show that its body is dropped all the same, while
// 201 counts as success just as 200 does.
TEST(LeaderBoardProtocol, FailuresHandBackNoTextAndAnEmptyReplyTheEmptyText) {
    struct Case {
        const char* what;
        LoopbackServer::Reply reply;
        bool refused;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"status 500", {500, R"({"point_top":[]})"}, false, std::nullopt},
        {"status 404", {404, "missing"}, false, std::nullopt},
        {"refused connection", {}, true, std::nullopt},
        // The request would wait forever: the time limit ends it as a transport failure.
        {"server never answers", {200, "", true}, false, std::nullopt},
        {"status 200, empty body", {200, ""}, false, std::string()},
        {"status 201 with a body", {201, "ok"}, false, std::string("ok")},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        const LoopbackServer::Reply reply = c.reply;
        server.Answer("/point/get2", [reply](const LoopbackServer::Seen&) { return reply; });
        const std::string base = c.refused ? "http://127.0.0.1:" + std::to_string(zel::testing::ClosedPort())
                                           : server.baseUrl();
        // 0.4 seconds is well under Run's limit of 5, so in the case without an answer the
        // client's timeout ends the request before Run gives up.
        Protocol p(TestSettings(base, 0.4));
        const auto got = p.Run(APILeaderBoard::GetUrl(p.env(), APILeaderBoard::GetByDay(p.env(), DAY::WEEK), p.Finish()));
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(p.http.Pending(), 0u) << c.what << ": the request was not released";
    }
}

TEST(LeaderBoardProtocol, AnUnconfiguredLeaderBoardCompletesWithNoTextAndSendsNothing) {
    LoopbackServer server;
    LeaderBoardSettings off = TestSettings(server.baseUrl());
    // The address and keys stay valid and the server is listening, so the switch alone has to keep
    // the request from going out.
    off.enabled = false;
    Protocol p(off);
    const auto got = p.Run(APILeaderBoard::GetUrl(p.env(), APILeaderBoard::GetByDay(p.env(), DAY::TODAY), p.Finish()));
    EXPECT_EQ(got, std::nullopt);
    EXPECT_TRUE(server.seen().empty());
}

TEST(LeaderBoardProtocol, ARoutineStoppedBeforeTheReplyDropsItsRequest) {
    LoopbackServer server;
    server.Answer("/point/get2", [](const LoopbackServer::Seen&) { return LoopbackServer::Reply{200, "", true}; });
    Protocol p(TestSettings(server.baseUrl()));
    bool called = false;
    // Started directly, because Run would wait for a completion that must not come.
    p.host->GetComponent<Protocol::Holder>()->StartCoroutine(APILeaderBoard::GetUrl(
        p.env(), APILeaderBoard::GetByDay(p.env(), DAY::TODAY), [&](const std::optional<std::string>&) { called = true; }));
    // The request is already pending with no frame stepped, so the routine runs up to its first
    // wait inside StartCoroutine.
    EXPECT_EQ(p.http.Pending(), 1u);
    p.host->SetActive(false);  // routines end with their object
    EXPECT_EQ(p.http.Pending(), 0u);
    // A frame after the stop would resume a routine that was still alive and let it report.
    p.scene->Frame(1.f / 60);
    EXPECT_FALSE(called);
}

// A table with a wrongly typed row gives no record at all, which differs from an empty table with
// 0 rows. 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, so it must be
// refused. Unknown keys such as rank and more are ignored, and key3, point2 and point3 may be
// absent.
TEST(LeaderBoardProtocol, TheReplyRecordTakesOnlyTablesOfTheRightShape) {
    struct Case {
        std::optional<std::string> reply;
        int rows;  // -1: no record
    };
    const Case cases[] = {
        {std::nullopt, -1},
        {std::string(), -1},
        {std::string("<html>busy</html>"), -1},
        {std::string("[]"), -1},
        {std::string(R"({"top":[]})"), -1},
        {std::string(R"({"point_top":{}})"), -1},
        {std::string(R"({"point_top":[{"player_name":7,"point1":1}]})"), -1},
        {std::string(R"({"point_top":[{"player_name":"a","point1":"12"}]})"), -1},
        {std::string(R"({"point_top":[{"player_name":"a","point1":4294967296}]})"), -1},
        {std::string(R"({"point_top":[3]})"), -1},
        {std::string(R"({"point_top":[]})"), 0},
        {std::string(R"({"point_top":[{"player_id":3,"player_name":"a","key1":"k","point1":-2,"key2":"x","rank":1}],"more":true})"), 1},
    };
    for (const Case& c : cases) {
        const auto data = HighScoreData::Parse(c.reply);
        EXPECT_EQ(data ? static_cast<int>(data->point_top.size()) : -1, c.rows) << c.reply.value_or("(no text)");
    }
    const auto row = HighScoreData::Parse(std::string(
        R"({"point_top":[{"player_id":3,"player_name":"Ana","key1":"k","point1":-2,"point2":9}]})"));
    // Ends the test before the row is read if there is no record or the row count differs.
    ASSERT_TRUE(row && row->point_top.size() == 1);
    EXPECT_EQ(row->point_top[0].player_id, 3);
    EXPECT_EQ(row->point_top[0].player_name, "Ana");
    EXPECT_EQ(row->point_top[0].key1, "k");
    EXPECT_EQ(row->point_top[0].point1, -2);
}
