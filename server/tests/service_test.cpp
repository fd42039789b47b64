// The leaderboard service over real loopback sockets: windows, ranking, refusals, names kept
// verbatim, the request log. Runs once per score store kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <tuple>
#include <thread>

#include "Dates.h"
#include "LeaderboardService.h"
#include "LeaderboardTestKit.h"

using namespace zel::server;
using namespace zel::server::testkit;

namespace {

using Rows = std::vector<std::pair<std::string, int>>;

// The one web page origin the service under test lets call it from a browser.
const std::string kPageOrigin = "http://127.0.0.1:8080";

class ServiceTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (const std::string why = GetParam().missing(); !why.empty()) GTEST_SKIP() << why;
        store_ = GetParam().open(dir_);
        ServiceOptions options;
        options.keys = kKeys;
        options.today = [this] { return today_.load(); };
        options.accessLog = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        options.allowOrigins = {"https://zellora.example", kPageOrigin};
        service_ = std::make_unique<LeaderboardService>(std::move(options), *store_);
        port_ = service_->Start("127.0.0.1", 0, std::nullopt);
    }
    void TearDown() override {
        service_.reset();
        store_.reset();
    }

    void SetToday(const char* date) { today_ = *ParseDate(date); }

    httplib::Client Client() const { return httplib::Client("127.0.0.1", port_); }

    httplib::Result Post(const std::string& path, const Form& form) {
        auto client = Client();
        return PostForm(client, path, form);
    }

    int Save(const Submission& s) {
        const auto res = Post("/point/save2", SaveForm(s));
        return res ? res->status : -1;
    }

    Rows Board(const std::string& start, const std::string& end) {
        const auto res = Post("/point/get2", BoardForm(start, end));
        if (!res || res->status != 200) {
            ADD_FAILURE() << "board " << start << ".." << end << ": "
                          << (res ? std::to_string(res->status) + " " + res->body : "no reply");
            return {};
        }
        return NamesAndPoints(res->body);
    }

    // The board the game asks for `days` back (0, 7, 30 or 1000) on a device whose date is
    // `offset` days from the service's.
    static Form GameBoardForm(DayNumber today, int days, int offset = 0) {
        const DayNumber device = today + offset;
        return BoardForm(FormatDate(device - days), FormatDate(device + 1));
    }
    Rows GameBoard(int days, int offset = 0) {
        const Form form = GameBoardForm(today_, days, offset);
        return Board(Get(form, "start_time"), Get(form, "end_time"));
    }
    Rows AllTime() { return GameBoard(1000); }

    // The log once it has `count` lines: a line is written just after its reply goes out.
    std::vector<std::string> LogLines(std::size_t count) {
        WaitUntil(
            [&] {
                std::lock_guard lock(logMutex_);
                return log_.size() >= count;
            },
            std::chrono::seconds(5));
        std::lock_guard lock(logMutex_);
        return log_;
    }

    TempDir dir_;
    std::unique_ptr<ScoreStore> store_;
    std::atomic<DayNumber> today_{*ParseDate("2025-3-7")};
    std::mutex logMutex_;
    std::vector<std::string> log_;
    std::unique_ptr<LeaderboardService> service_;
    int port_ = 0;
};

TEST_P(ServiceTest, SavedScoreIsInTheWindowsThatHoldItsDay) {
    EXPECT_EQ(GameBoard(0), Rows{});  // a board kept before the save
    ASSERT_EQ(Save({.name = "Ann", .point1 = 120}), 200);
    SetToday("2025-3-8");
    ASSERT_EQ(Save({.name = "Bob", .point1 = 50}), 200);

    const struct {
        const char* start;
        const char* end;
        Rows rows;
    } cases[] = {
        {"2025-3-8", "2025-3-9", {{"Bob", 50}}},                 // today
        {"2025-3-7", "2025-3-8", {{"Ann", 120}}},                // today on a device a day behind
        {"2025-3-9", "2025-3-10", {}},                           // today on a device a day ahead
        {"2025-3-1", "2025-3-9", {{"Ann", 120}, {"Bob", 50}}},   // the week
        {"2025-2-6", "2025-3-9", {{"Ann", 120}, {"Bob", 50}}},   // the month
        {"2022-6-11", "2025-3-8", {{"Ann", 120}}},               // all time up to the day behind
        {"2025-03-08", "2025-03-09", {{"Bob", 50}}},             // leading zeros read the same
    };
    for (const auto& c : cases) EXPECT_EQ(Board(c.start, c.end), c.rows) << c.start << " .. " << c.end;
}

TEST_P(ServiceTest, BoardHoldsEachNamesBestHighestFirstEqualPointsByEarlierSave) {
    const Submission saves[] = {
        {.name = "Ann", .point1 = 50, .key1 = "a1"},  {.name = "Bob", .point1 = 80, .key1 = "b1", .playerId = 2},
        {.name = "Ann", .point1 = 90, .key1 = "a2"},  {.name = "Cid", .point1 = 80, .key1 = "c1"},
        {.name = "Ann", .point1 = 90, .key1 = "a3"},  {.name = "ann", .point1 = 95, .key1 = "x"},
        {.name = "Bob", .point1 = 30, .key1 = "b2"},  {.name = "Dee", .point1 = -5, .key1 = "d1"},
    };
    for (const auto& s : saves) ASSERT_EQ(Save(s), 200);

    const auto res = Post("/point/get2", BoardForm("2025-3-7", "2025-3-8"));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const auto expected = nlohmann::json::parse(R"({"point_top":[
        {"player_id":0,"player_name":"ann","key1":"x","point1":95},
        {"player_id":0,"player_name":"Ann","key1":"a2","point1":90},
        {"player_id":2,"player_name":"Bob","key1":"b1","point1":80},
        {"player_id":0,"player_name":"Cid","key1":"c1","point1":80},
        {"player_id":0,"player_name":"Dee","key1":"d1","point1":-5}]})");
    EXPECT_EQ(nlohmann::json::parse(res->body), expected);
}

TEST_P(ServiceTest, BoardStopsAtHundredRowsWhileConcurrentSavesAllLand) {
    constexpr int kNames = 105;
    std::atomic<int> next{0}, failures{0};
    std::vector<std::thread> savers;
    for (int t = 0; t < 8; ++t) {
        savers.emplace_back([&] {
            for (int i = next++; i < kNames; i = next++)
                if (Save({.name = "p" + std::to_string(i), .point1 = i}) != 200) ++failures;
        });
    }
    for (auto& t : savers) t.join();
    ASSERT_EQ(failures, 0);

    const Rows rows = AllTime();
    ASSERT_EQ(rows.size(), 100u);
    for (int r = 0; r < 100; ++r) EXPECT_EQ(rows[r], (std::pair{"p" + std::to_string(kNames - 1 - r), kNames - 1 - r}));
}

TEST_P(ServiceTest, EqualPointsAtTheLastRowGoToTheEarlierSaves) {
    EXPECT_EQ(AllTime(), Rows{});  // kept in memory and brought up to date by every save
    ASSERT_EQ(Save({.name = "late", .point1 = 5}), 200);
    for (int i = 0; i < 101; ++i) ASSERT_EQ(Save({.name = "n" + std::to_string(i), .point1 = 5}), 200);
    ASSERT_EQ(Save({.name = "late", .point1 = 6}), 200);  // its best now comes from its last save

    for (const Rows& rows : {AllTime(), GameBoard(30) /* read from the store */}) {
        ASSERT_EQ(rows.size(), 100u);
        EXPECT_EQ(rows[0], (std::pair<std::string, int>{"late", 6}));
        for (int i = 1; i < 100; ++i) EXPECT_EQ(rows[i], (std::pair{"n" + std::to_string(i - 1), 5}));
    }
}

// Many saves over the days around today with few distinct points, so that names tie
// everywhere and the 100-row cut falls inside a tie. Every window the game may ask for is asked
// for all along, so most answers are boards kept in memory and brought up to date by the saves;
// each is checked against a plain recount of what was saved.
TEST_P(ServiceTest, BoardsAgreeWithARecountOfRandomSaves) {
    struct Saved {
        std::string name;
        int points;
        DayNumber day;
    };
    std::vector<Saved> saved;
    const DayNumber now = *ParseDate("2025-3-9");
    auto recount = [&](DayNumber from, DayNumber to) {
        std::map<std::string, std::pair<int, std::size_t>> best;  // points, first save reaching them
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i].day < from || saved[i].day >= to) continue;
            auto it = best.find(saved[i].name);
            if (it == best.end() || saved[i].points > it->second.first) best[saved[i].name] = {saved[i].points, i};
        }
        std::vector<std::tuple<int, std::size_t, std::string>> order;
        for (const auto& [name, b] : best) order.emplace_back(-b.first, b.second, name);
        std::sort(order.begin(), order.end());
        Rows rows;
        for (std::size_t i = 0; i < order.size() && i < 100; ++i)
            rows.emplace_back(std::get<2>(order[i]), -std::get<0>(order[i]));
        return rows;
    };
    auto checkAll = [&](int round) {
        today_ = now;
        for (const int offset : {-1, 0, 1})
            for (const int days : kWindowDays) {
                const Form form = GameBoardForm(now, days, offset);
                EXPECT_EQ(Board(Get(form, "start_time"), Get(form, "end_time")),
                          recount(*ParseDate(Get(form, "start_time")), *ParseDate(Get(form, "end_time"))))
                    << days << " days back on a device " << offset << " days off, after " << saved.size()
                    << " saves, round " << round;
            }
    };

    std::mt19937 rng(2024);
    checkAll(0);
    for (int i = 1; i <= 300; ++i) {
        // Any of the days around today, in any order: a clock set back must not confuse the
        // boards, nor one that moves on and lets the windows of the day before go.
        const Saved s{"p" + std::to_string(rng() % 130), static_cast<int>(rng() % 10),
                      now - 9 + static_cast<DayNumber>(rng() % 11)};
        today_ = s.day;
        ASSERT_EQ(Save({.name = s.name, .point1 = s.points}), 200);
        saved.push_back(s);
        if (i % 25 == 0) checkAll(i / 25);
    }
}

TEST_P(ServiceTest, RefusedPostsAnswer4xxAndStoreNothing) {
    const SigningKeys otherGame{"fedcba9876543210fedcba98", kKeys.secretKey, kKeys.privateKey};
    const SigningKeys otherSecret{kKeys.gameId, "0000000", kKeys.privateKey};
    const Form save = SaveForm({.name = "Ann", .point1 = 120});
    auto saveWith = [&](std::function<void(Form&)> change) {
        Form f = save;
        change(f);
        return f;
    };
    auto resigned = [&](std::function<void(Form&)> change) {  // changed, then signed correctly
        Form f = save;
        change(f);
        f.pop_back();
        std::vector<std::string_view> fields;
        for (std::size_t i = 1; i < f.size(); ++i) fields.push_back(f[i].second);
        f.emplace_back("signature", SignFields(kKeys, fields));
        return f;
    };
    const std::string nameOf41(41, 'n');

    const struct {
        const char* what;
        std::string path;
        std::string body;
        std::string contentType;
        int status;
    } cases[] = {
        {"tampered point1", "/point/save2", UrlEncode(saveWith([](Form& f) { Set(f, "point1", "9999"); })), "", 403},
        {"tampered name", "/point/save2", UrlEncode(saveWith([](Form& f) { Set(f, "player_name", "Eve"); })), "", 403},
        {"signed with another secret", "/point/save2", UrlEncode(SaveForm({.name = "Ann", .point1 = 1}, otherSecret)),
         "", 403},
        {"another game", "/point/save2", UrlEncode(SaveForm({.name = "Ann", .point1 = 1}, otherGame)), "", 403},
        {"signature in capitals", "/point/save2", UrlEncode(saveWith([](Form& f) {
             std::string s = Get(f, "signature");
             for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             Set(f, "signature", s);
         })),
         "", 403},
        {"UTF-8 bytes signed instead of \"?\"", "/point/save2", UrlEncode(saveWith([](Form& f) {
             Set(f, "player_name", "Zo\xC3\xAB");
             const std::string text = kKeys.secretKey + kKeys.privateKey + kKeys.gameId + "0Zo\xC3\xAB" "12000";
             Set(f, "signature", Md5Hex(text));
         })),
         "", 403},
        {"no signature", "/point/save2", UrlEncode(saveWith([](Form& f) { f.pop_back(); })), "", 400},
        {"point1 with letters", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "point1", "12a"); })), "", 400},
        {"point1 empty", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "point1", ""); })), "", 400},
        {"point2 a fraction", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "point2", "1.5"); })), "", 400},
        {"point3 past 32 bits", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "point3", "2147483648"); })),
         "", 400},
        {"player_id with a plus", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "player_id", "+1"); })), "",
         400},
        {"name of 41 characters", "/point/save2",
         UrlEncode(resigned([&](Form& f) { Set(f, "player_name", nameOf41); })), "", 400},
        {"name not UTF-8", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "player_name", "A\xC3\x28"); })),
         "", 400},
        {"name with NUL", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "player_name", std::string("A\0B", 3)); })),
         "", 400},
        {"key1 not UTF-8", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "key1", "\xFF"); })), "", 400},
        {"name with an overlong slash", "/point/save2",
         UrlEncode(resigned([](Form& f) { Set(f, "player_name", "A\xC0\xAF"); })), "", 400},
        {"key2 with a UTF-16 surrogate", "/point/save2",
         UrlEncode(resigned([](Form& f) { Set(f, "key2", "\xED\xA0\x80"); })), "", 400},
        {"key3 past U+10FFFF", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "key3", "\xF4\x90\x80\x80"); })),
         "", 400},
        {"a field twice", "/point/save2", UrlEncode(save) + "&point1=5", "", 400},
        {"a broken escape", "/point/save2", UrlEncode(save) + "&x=%G1", "", 400},
        {"a body over 8 KiB", "/point/save2", UrlEncode(resigned([](Form& f) { Set(f, "key2", std::string(9000, 'k')); })),
         "", 413},
        {"JSON instead of a form", "/point/save2", R"({"player_name":"Ann"})", "application/json", 400},
        {"a form called text", "/point/save2", UrlEncode(save), "text/plain", 400},
        {"board with a month 13", "/point/get2", UrlEncode(BoardForm("2025-13-1", "2025-13-2")), "", 400},
        {"board with 30 February", "/point/get2", UrlEncode(BoardForm("2025-2-30", "2025-3-1")), "", 400},
        {"board with a word for a date", "/point/get2", UrlEncode(BoardForm("yesterday", "2025-3-8")), "", 400},
        {"board with no start", "/point/get2", UrlEncode(BoardForm("", "2025-3-8")), "", 400},
        {"board of two days ago", "/point/get2", UrlEncode(BoardForm("2025-3-5", "2025-3-6")), "", 400},
        {"board of two days ahead", "/point/get2", UrlEncode(BoardForm("2025-3-9", "2025-3-10")), "", 400},
        {"board of an empty window", "/point/get2", UrlEncode(BoardForm("2025-3-9", "2025-3-8")), "", 400},
        {"board of two days", "/point/get2", UrlEncode(BoardForm("2025-3-6", "2025-3-8")), "", 400},
        {"board of all time and one day", "/point/get2", UrlEncode(BoardForm("2022-6-10", "2025-3-8")), "", 400},
        {"board of a day of 1970", "/point/get2", UrlEncode(BoardForm("1970-1-1", "1970-1-2")), "", 400},
        {"board of another game", "/point/get2", UrlEncode(BoardForm("2025-3-7", "2025-3-8", otherGame)), "", 403},
        {"board with a wrong signature", "/point/get2", UrlEncode(BoardForm("2025-3-7", "2025-3-8", otherSecret)), "",
         403},
        {"another path", "/point/save3", UrlEncode(save), "", 404},
        {"the root", "/", UrlEncode(save), "", 404},
    };
    auto client = Client();
    for (const auto& c : cases) {
        const auto type = c.contentType.empty() ? "application/x-www-form-urlencoded" : c.contentType;
        const auto res = client.Post(c.path.c_str(), c.body, type.c_str());
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        EXPECT_TRUE(nlohmann::json::parse(res->body, nullptr, false).contains("error")) << c.what << ": " << res->body;
    }
    const auto get = client.Get("/point/get2");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    EXPECT_EQ(AllTime(), Rows{});
}

TEST_P(ServiceTest, NamesAreStoredAndReturnedExactlyAsSent) {
    const std::vector<std::string> names = {
        "Zo\xC3\xAB \xF0\x9F\x8E\xB2 \xC4\x90\xE1\xBA\xB7ng",  // accents, an emoji, Vietnamese: signed with "?"
        "Robert'); DROP TABLE scores;--",
        "\"quoted\" \\back\\slash",
        "100% _under_ *star* ?",
        "a&b=c+d %20",
        "<b>bold</b>\ttab",
        std::string(20, '\x01') + "\xC3\xA9",
        [] { std::string s; for (int i = 0; i < 40; ++i) s += "\xC3\xA9"; return s; }(),  // 40 characters, 80 bytes
    };
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(Save({.name = names[i], .point1 = static_cast<int>(100 - i), .key1 = names[i]}), 200) << i;

    const auto res = Post("/point/get2", BoardForm("2025-3-7", "2025-3-8"));
    ASSERT_TRUE(res);
    const auto rows = nlohmann::json::parse(res->body).at("point_top");
    ASSERT_EQ(rows.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows[i].at("player_name"), names[i]) << i;
        EXPECT_EQ(rows[i].at("key1"), names[i]) << i;
    }
    EXPECT_EQ(Save({.name = "after", .point1 = 1}), 200);
    EXPECT_EQ(AllTime().size(), names.size() + 1);
}

TEST_P(ServiceTest, AccessLogIsJsonLinesOfEachRequestButNoFormValue) {
    ASSERT_EQ(Save({.name = "VerySecretPlayerName", .point1 = 4242, .key1 = "hiddenkey"}), 200);
    AllTime();
    Post("/point/save2", {{"player_name", "AnotherHiddenName"}});
    Post("/elsewhere", {{"x", "y"}});

    // A line is written once its reply is out, so lines of quick requests may swap places.
    const auto lines = LogLines(4);
    std::vector<std::string> starts;
    const std::string signature =
        Get(SaveForm({.name = "VerySecretPlayerName", .point1 = 4242, .key1 = "hiddenkey"}), "signature");
    for (const auto& line : lines) {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        EXPECT_TRUE(entry.value("time", "").ends_with("Z")) << line;
        EXPECT_EQ(entry.value("client", ""), "127.0.0.1") << line;
        ASSERT_TRUE(entry.contains("ms") && entry["ms"].is_number()) << line;
        EXPECT_GE(entry["ms"].get<double>(), 0) << line;
        starts.push_back(entry.value("method", "") + " " + entry.value("path", "") + " " +
                         std::to_string(entry.value("status", 0)));
        for (const std::string& secret : {std::string("VerySecretPlayerName"), std::string("4242"),
                                          std::string("hiddenkey"), std::string("AnotherHiddenName"), kKeys.secretKey,
                                          kKeys.privateKey, signature})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<std::string>{"POST /elsewhere 404", "POST /point/get2 200", "POST /point/save2 200",
                                                "POST /point/save2 400"}));
}

TEST_P(ServiceTest, ListedPageOriginsMayCallFromABrowserOthersGetNoCrossOriginHeaders) {
    SetToday("2025-3-7");
    const httplib::Headers preflight{{"Access-Control-Request-Method", "POST"},
                                     {"Access-Control-Request-Headers", "content-type"}};
    const std::string saveBody = UrlEncode(SaveForm({.name = "web", .point1 = 77}));
    const std::string boardBody = UrlEncode(GameBoardForm(today_, 0));
    Form badSignature = SaveForm({.name = "web", .point1 = 99999});
    Set(badSignature, "point1", "99998");
    const struct {
        const char* what;
        std::string method, path, origin, body;
        int status;
        bool allowed;
    } cases[] = {
        {"preflight of a save", "OPTIONS", "/point/save2", kPageOrigin, "", 204, true},
        {"preflight of a board", "OPTIONS", "/point/get2", "https://zellora.example", "", 204, true},
        {"save from the page", "POST", "/point/save2", kPageOrigin, saveBody, 200, true},
        {"board from the page", "POST", "/point/get2", kPageOrigin, boardBody, 200, true},
        {"refused save from the page", "POST", "/point/save2", kPageOrigin, UrlEncode(badSignature), 403, true},
        {"preflight from another site", "OPTIONS", "/point/save2", "http://evil.example", "", 404, false},
        {"preflight from another port", "OPTIONS", "/point/save2", "http://127.0.0.1:8081", "", 404, false},
        {"preflight with a trailing slash", "OPTIONS", "/point/get2", kPageOrigin + "/", "", 404, false},
        {"preflight of another path", "OPTIONS", "/elsewhere", kPageOrigin, "", 404, false},
        {"board from another site", "POST", "/point/get2", "http://evil.example", boardBody, 200, false},
        {"board with no origin", "POST", "/point/get2", "", boardBody, 200, false},
    };
    for (const auto& c : cases) {
        auto client = Client();
        httplib::Headers headers = c.method == "OPTIONS" ? preflight : httplib::Headers{};
        if (!c.origin.empty()) headers.emplace("Origin", c.origin);
        const auto res = c.method == "OPTIONS"
                             ? client.Options(c.path.c_str(), headers)
                             : client.Post(c.path.c_str(), headers, c.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        if (c.allowed) {
            EXPECT_EQ(res->get_header_value_count("Access-Control-Allow-Origin"), 1u) << c.what;
            EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.origin) << c.what;
            EXPECT_EQ(res->get_header_value("Vary"), "Origin") << c.what;
        } else {
            for (const char* name : {"Access-Control-Allow-Origin", "Access-Control-Allow-Methods",
                                     "Access-Control-Allow-Headers", "Access-Control-Max-Age", "Vary"})
                EXPECT_FALSE(res->has_header(name)) << c.what << ": " << name;
        }
        if (c.method == "OPTIONS" && c.allowed) {
            EXPECT_EQ(res->get_header_value("Access-Control-Allow-Methods"), "POST") << c.what;
            EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "Content-Type") << c.what;
            EXPECT_FALSE(res->get_header_value("Access-Control-Max-Age").empty()) << c.what;
            EXPECT_TRUE(res->body.empty()) << c.what;
        }
    }
    // The page's save went in once; the refused one changed nothing; preflights are logged
    // like every other request.
    EXPECT_EQ(AllTime(), (Rows{{"web", 77}}));
    const auto lines = LogLines(std::size(cases) + 1);
    auto logged = [&](const char* method, const char* path, int status) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            const auto e = nlohmann::json::parse(l);
            return e.value("method", "") == method && e.value("path", "") == path && e.value("status", 0) == status;
        });
    };
    EXPECT_EQ(logged("OPTIONS", "/point/save2", 204), 1);
    EXPECT_EQ(logged("OPTIONS", "/point/save2", 404), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServiceTest, testing::ValuesIn(AllStoreKinds()),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

TEST(ServiceStart, PlainHttpIsRefusedOffLoopback) {
    TempDir dir;
    SqliteScoreStore store(dir / "scores.db");
    for (const char* host : {"0.0.0.0", "::", "192.0.2.1"}) {
        ServiceOptions options;
        options.keys = kKeys;
        LeaderboardService service(options, store);
        EXPECT_THROW(service.Start(host, 0, std::nullopt), std::runtime_error) << host;
    }
    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost"}) EXPECT_TRUE(IsLoopbackHost(host)) << host;
}

}  // namespace
