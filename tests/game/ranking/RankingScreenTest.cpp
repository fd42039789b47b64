// The ranking screen in the real game against a leaderboard server on loopback: tables of
// each period, the rows a player sees, the send rules, the refetch after a send, failures
// that leave an empty table and a screen that still answers, the name field and trophy.
#include <gtest/gtest.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "../api/LoopbackServer.h"
#include "RankingScene.h"
#include "game/home/GameManager.h"
#include "game/access/FocusRing.h"
#include "game/ranking/cup.h"

using namespace zel;
using namespace zel::testing;

namespace {

// A small stand-in for the leaderboard service: a table of rows kept in the order given,
// answered to every table request; a saved score is added at the end.
class TableService {
public:
    using Row = std::pair<std::string, int>;
    // Both handlers capture `this` and read the members on later requests, so the service must
    // stay where it was built. The mutex member already rules out copying and moving it.
    explicit TableService(std::vector<Row> rows) : rows_(std::move(rows)) {
        server.Answer("/point/get2", [this](const LoopbackServer::Seen&) {
            // The lock keeps a reply from being built while SetRows or a save is changing the
            // rows.
            std::lock_guard<std::mutex> lock(m_);
            nlohmann::json top = nlohmann::json::array();
            // The request's dates are ignored and the whole table goes out, neither sorted nor
            // cut. Limits and order seen on the screen are therefore the screen's own, and a test
            // that wants another table for another period calls SetRows first.
            for (auto& [name, score] : rows_)
                top.push_back({{"player_id", 0}, {"player_name", name}, {"key1", ""}, {"point1", score}});
            return LoopbackServer::Reply{200, nlohmann::json{{"point_top", top}}.dump()};
        });
        server.Answer("/point/save2", [this](const LoopbackServer::Seen& s) {
            std::lock_guard<std::mutex> lock(m_);
            // A save appends even when the name is already listed: Ana with 20 followed by a save
            // of 50 leaves two Ana rows, the new one last. Tests rely on this when they look at
            // the last row.
            rows_.push_back({s.field("player_name"), std::stoi(s.field("point1"))});
            return LoopbackServer::Reply{200, "{}"};
        });
    }
    // Changes what the next table request gets; a screen already filled keeps its old rows until
    // it asks again.
    void SetRows(std::vector<Row> rows) {
        std::lock_guard<std::mutex> lock(m_);
        rows_ = std::move(rows);
    }
    LoopbackServer server;

private:
    std::mutex m_;
    std::vector<Row> rows_;
};

// Builds P1 to Pn with scores that jump about: 0, 37, 74, 11, 48 and so on, since 3 * 37 = 111
// leaves 11. With n = 0 the table is empty.
std::vector<TableService::Row> Numbered(int n) {
    std::vector<TableService::Row> rows;
    // Not in descending order: the screen shows the reply's order, it never sorts.
    for (int i = 0; i < n; ++i) rows.push_back({"P" + std::to_string(i + 1), (i * 37) % 100});
    return rows;
}

}  // namespace

TEST(RankingScreen, ShowsAtMostTenRowsInReplyOrderAndReusesThemAcrossPeriods) {
    TableService service(Numbered(15));
    // Declared after the service, so the scene and its HTTP client are destroyed first and the
    // server outlives any request they hold.
    RankingScene game(service.server.baseUrl());
    game.OpenFromHome();
    // The first opening fetches today's table: loading shown, periods held until it comes.
    EXPECT_TRUE(game.LoadingShown());
    // This must be checked before Settle, which steps frames until the reply has been handled and
    // the buttons are released.
    EXPECT_FALSE(game.PeriodsInteractable());
    game.Settle();
    EXPECT_FALSE(game.LoadingShown());
    EXPECT_TRUE(game.PeriodsInteractable());
    // The expected rows are the first ten of the reply, ranked by position: rank 2 is P2 with 37,
    // though P3 at rank 3 has 74. A screen that sorted by score would fail here.
    std::vector<ShownRow> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({std::to_string(i + 1), "P" + std::to_string(i + 1), std::to_string((i * 37) % 100)});
    EXPECT_EQ(game.Rows(), ten);
    // Stacked as a list: top down in reply order, none over another, all inside the table.
    const GameObject* list = game.scene->FindWithTag("Board");
    const Vec2 top = game.ScreenOf(*list);
    // ScreenOf gives a middle point, so half the height is taken off to reach the table's top
    // edge. Starting from it lets the first row pass through the same check as the later ones,
    // which compare with the row above.
    float previousBottom = top.y - list->transform.sizeDelta.y / 2;  // screen y grows downwards
    for (GameObject* row : game.board().rows()) {
        const Vec2 c = game.ScreenOf(*row);
        const float half = row->transform.sizeDelta.y / 2;  // the canvas shows 1 design unit a pixel
        // Half a pixel of slack absorbs rounding. A row centred at 100 with height 40 ends at 120,
        // so the next may begin at 119.5 but not higher.
        EXPECT_GE(c.y - half, previousBottom - 0.5f) << row->GetComponent<PlayerData>()->name->text;
        EXPECT_LE(c.y + half, top.y + list->transform.sizeDelta.y / 2 + 0.5f);
        previousBottom = c.y + half;
    }

    struct Step {
        const char* tap;
        // Rows the service holds for this step, not rows expected on screen: 12 must show as 10.
        int rows;
    };
    // The counts go from the ten rows already shown to 3, 0, 12 and 1, so the list has to shrink,
    // empty, grow past its limit and shrink again. A row left over from the step before would
    // break the count. Day comes last because today's table is the one open at the start, and
    // pressing the chosen period asks for nothing.
    for (const Step step : {Step{"LeaderBoardCtrl.Week", 3}, Step{"LeaderBoardCtrl.Month", 0},
                            Step{"LeaderBoardCtrl.AllTime", 12}, Step{"LeaderBoardCtrl.Day", 1}}) {
        // The new table must be in place before the tap, because the tap sends the request.
        service.SetRows(Numbered(step.rows));
        game.Tap(step.tap);
        game.Settle();
        const auto rows = game.Rows();
        ASSERT_EQ(static_cast<int>(rows.size()), std::min(step.rows, 10)) << step.tap;
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].rank, std::to_string(i + 1)) << step.tap;
        EXPECT_FALSE(game.LoadingShown()) << step.tap;
        EXPECT_TRUE(game.PeriodsInteractable()) << step.tap;
    }
    // Closing and opening again shows the table as last fetched, without a new request.
    const std::size_t asked = service.server.count("/point/get2");
    game.Tap("GameManager.CloseRankPanel");
    game.OpenFromHome();
    game.Settle();
    EXPECT_EQ(service.server.count("/point/get2"), asked);
    // The single row is the table of the last step, Day.
    EXPECT_EQ(game.Rows().size(), 1u);
}

TEST(RankingScreen, PeriodButtonsShowTheChosenOneAndPressingItAgainAsksNothing) {
    TableService service(Numbered(2));
    RankingScene game(service.server.baseUrl());
    game.OpenFromHome();
    game.Settle();
    const GameArt& art = game.art;
    // Compares the sprite on the button with the one from the same GameArt the scene was built
    // from.
    auto picture = [](Button* b) { return b->gameObject().GetComponent<Image>()->sprite; };
    game.Tap("LeaderBoardCtrl.Month");
    game.Settle();
    LeaderBoardCtrl& board = game.board();
    EXPECT_EQ(picture(board.MonthBtn), art.Get("tabChosen"));
    for (Button* b : {board.TodayBtn, board.WeekBtn, board.AlltimeBtn}) EXPECT_EQ(picture(b), art.Get("tab"));
    // Counted after the month's table has arrived, so the second press of Month must leave the
    // number as it is.
    const std::size_t asked = service.server.count("/point/get2");
    game.Tap("LeaderBoardCtrl.Month");
    game.Settle();
    EXPECT_EQ(service.server.count("/point/get2"), asked);
    // The month window starts 30 days before the game's clock (2026-6-15).
    EXPECT_EQ(service.server.seen().back().field("start_time"), "2026-5-16");
    // The window ends on the day after the clock's date, and months and days are written without a
    // leading zero.
    EXPECT_EQ(service.server.seen().back().field("end_time"), "2026-6-16");
}

TEST(RankingScreen, SendRulesAfterALostGame) {
    struct Case {
        const char* what;
        std::vector<TableService::Row> table;
        std::string typed;
        int score;
        bool sent;
        std::string sentName;
    };
    const Case cases[] = {
        {"listed higher", {{"Ana", 90}, {"Bo", 10}}, "Ana", 50, false, ""},
        {"listed equal", {{"Bo", 70}, {"Ana", 50}}, "Ana", 50, false, ""},
        {"listed lower", {{"Ana", 20}}, "Ana", 50, true, "Ana"},
        {"other letter case", {{"ana", 90}}, "Ana", 50, true, "Ana"},
        {"empty table", {}, "Ana", 50, true, "Ana"},
        {"empty name", {{"Player", 10}}, "", 50, true, "Player"},
    };
    for (const Case& c : cases) {
        TableService service(c.table);
        RankingScene game(service.server.baseUrl());
        game.LoseGameWith(c.score);
        ASSERT_TRUE(game.board().inputName->gameObject().activeInHierarchy()) << c.what;
        game.Settle();
        game.Type(c.typed);
        game.Tap("LeaderBoardCtrl.PutHighScore");
        game.Settle();
        EXPECT_EQ(service.server.count("/point/save2"), c.sent ? 1u : 0u) << c.what;
        EXPECT_FALSE(game.board().sendBtn->interactable) << c.what;
        EXPECT_LE(game.DrawnBrightness(game.board().sendBtn->gameObject()), 0.6f) << c.what << ": looks pressable";
        const auto& stored = GameConfig::Of(*game.scene).settings.namePlayer;
        if (!c.sent) {
            // Refused: nothing sent, nothing asked again, the name not remembered.
            EXPECT_EQ(service.server.count("/point/get2"), 1u) << c.what;
            EXPECT_FALSE(stored.has_value()) << c.what;
            continue;
        }
        const auto seen = service.server.seen();
        const auto save = std::find_if(seen.begin(), seen.end(), [](auto& s) { return s.path == "/point/save2"; });
        EXPECT_EQ(save->field("player_name"), c.sentName) << c.what;
        EXPECT_EQ(save->field("point1"), std::to_string(c.score)) << c.what;
        EXPECT_EQ(save->field("player_id"), "0") << c.what;
        EXPECT_EQ(game.board().inputName->text, c.sentName) << c.what;
        EXPECT_EQ(stored, std::optional<std::string>(c.sentName)) << c.what;
        // The table is asked for again after the send and shows the new row.
        EXPECT_EQ(seen.back().path, "/point/get2") << c.what;
        const auto rows = game.Rows();
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(rows.back().name, c.sentName) << c.what;
        EXPECT_EQ(rows.back().score, std::to_string(c.score)) << c.what;
        EXPECT_FALSE(game.LoadingShown()) << c.what;
    }
}

// Someone else's game watched as a replay ends like a lost game, but the panel is for
// looking only: the tables, no name field, and nothing reaches the service.
TEST(RankingScreen, AWatchedReplaysLostGameShowsTheTablesAndSendsNothing) {
    TableService service({{"Ana", 90}});
    RankingScene game(service.server.baseUrl(), 10, "Viewer", true);
    game.LoseGameWith(2620);
    game.Settle();
    EXPECT_TRUE(game.refs.ranking->activeInHierarchy());
    EXPECT_EQ(game.Rows(), (std::vector<ShownRow>{{"1", "Ana", "90"}}));
    EXPECT_FALSE(game.board().inputName->gameObject().activeInHierarchy());
    EXPECT_EQ(game.FindButton("LeaderBoardCtrl.PutHighScore"), nullptr) << "a send control is shown";
    EXPECT_FALSE(game.board().sendBtn->interactable);
    game.board().PutHighScore();  // the key or a stray binding
    game.Settle();
    EXPECT_EQ(service.server.count("/point/save2"), 0u);
    EXPECT_EQ(GameConfig::Of(*game.scene).settings.namePlayer, std::optional<std::string>("Viewer"));
}

TEST(RankingScreen, TheRefetchAfterASendAsksForThePeriodShown) {
    TableService service({});
    RankingScene game(service.server.baseUrl());
    game.LoseGameWith(30);
    game.Settle();
    game.Tap("LeaderBoardCtrl.Week");
    game.Settle();
    game.Type("Kim");
    game.Tap("LeaderBoardCtrl.PutHighScore");
    game.Settle();
    const auto seen = service.server.seen();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[seen.size() - 2].path, "/point/save2");
    EXPECT_EQ(seen.back().path, "/point/get2");
    EXPECT_EQ(seen.back().field("start_time"), "2026-6-8");  // the week, not today
    EXPECT_EQ(game.Rows(), (std::vector<ShownRow>{{"1", "Kim", "30"}}));
    // The name is remembered for the next opening.
    EXPECT_EQ(GameConfig::Of(*game.scene).settings.namePlayer, std::optional<std::string>("Kim"));
}

TEST(RankingScreen, AFailedTableLeavesItEmptyTheScreenAnsweringAndSendingIdle) {
    struct Case {
        const char* what;
        LoopbackServer::Reply reply;
        // True points the game at a closed port, so the reply given beside it is never used.
        bool refused;
    };
    const Case cases[] = {
        {"status 500", {500, "{}"}, false},
        {"not JSON", {200, "<html>"}, false},
        {"empty body", {200, ""}, false},
        {"no server", {}, true},
        {"server never answers", {200, "", true}, false},
        {"no leaderboard configured", {}, false},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        const LoopbackServer::Reply reply = c.reply;
        server.Answer("/point/get2", [reply](const LoopbackServer::Seen&) { return reply; });
        std::string base = c.refused ? "http://127.0.0.1:" + std::to_string(ClosedPort()) : server.baseUrl();
        // An empty address makes RankingScene leave the leaderboard settings at their defaults.
        // The local server still exists, so its request count can be read in this case too.
        if (std::string(c.what) == "no leaderboard configured") base.clear();
        // The half-second timeout ends the request that gets no answer well within the five
        // seconds Settle allows.
        RankingScene game(base, 0.5);
        game.LoseGameWith(25);
        game.Settle();
        EXPECT_TRUE(game.Rows().empty()) << c.what;
        EXPECT_FALSE(game.LoadingShown()) << c.what;
        EXPECT_TRUE(game.PeriodsInteractable()) << c.what;
        game.Type("Ana");
        game.Tap("LeaderBoardCtrl.PutHighScore");
        game.Settle();
        EXPECT_EQ(server.count("/point/save2"), 0u) << c.what;
        // Unlike a refusal by the send rules, a send without a fetched table leaves the button on
        // and bright, so the player can press it again.
        EXPECT_TRUE(game.board().sendBtn->interactable) << c.what;
        EXPECT_GT(game.DrawnBrightness(game.board().sendBtn->gameObject()), 0.9f) << c.what;
        // The game goes on: a new game starts straight from the panel.
        game.Tap("GameManager.Replay");
        // Getting this far also shows that nothing covers the panel, because Press asserts that
        // the pointer hits the button itself.
        EXPECT_FALSE(game.refs.ranking->activeInHierarchy()) << c.what;
        EXPECT_EQ(game.refs.scoreManager->score, 0) << c.what;
    }
}

TEST(RankingScreen, TheNameFieldStartsWithTheRememberedNameAndDropsAccentsAsTyped) {
    TableService service({});
    // The timeout is the default, written out only to reach the stored name, which is saved to the
    // preferences before the scene is built.
    RankingScene game(service.server.baseUrl(), 10, "Lan");
    game.LoseGameWith(12);
    game.Settle();
    EXPECT_EQ(game.board().inputName->text, "Lan");
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"\xC4\x90\xE1\xBB\xA9" "c \xC3\x81nh", "Duc Anh"},   // Đức Ánh
        {"\xC3\xA9\xC3\xA8\xC3\xAA", "eee"},                  // éèê
        {"\xED\x95\x9C\xEA\xB5\xAD", "\xED\x95\x9C\xEA\xB5\xAD"},  // Hangul unchanged
        {"Zo\xC3\xAB_7", "Zoe_7"},
    };
    for (const Case& c : cases) {
        // Type empties the field with backspaces, then sends one UTF-8 character a frame, so the
        // filter meets text that is still growing and already partly cleaned.
        game.Type(c.typed);
        EXPECT_EQ(game.board().inputName->text, c.shown) << c.typed;
        // The field's value and the text drawn for it are separate, and both must hold the
        // filtered name.
        EXPECT_EQ(game.board().inputName->textComponent->text, c.shown) << c.typed;
    }
}

TEST(RankingScreen, TheTrophyWobblesWhenFirstShownAndEveryThirtySecondsShown) {
    RankingScene game("");
    game.OpenFromHome();
    GameObject* trophy = game.refs.ranking->GetComponentInChildren<cup>() ? &game.refs.ranking->GetComponentInChildren<cup>()->gameObject() : nullptr;
    ASSERT_NE(trophy, nullptr);
    // Counts as tilted past 1 in either direction, so the tiny remainder allowed at rest is not
    // taken for a wobble.
    auto tilted = [&] { return std::abs(trophy->transform.rotationZ) > 1; };
    // Looks at the trophy after each frame, because a wobble that starts and ends inside the span
    // would be missed by one look at the end. The span is game time, not real time.
    auto wobbles = [&](double seconds) {
        bool seen = false;
        const double end = game.scene->time().time + seconds;
        while (game.scene->time().time < end) {
            game.Frames(1);
            seen |= tilted();
        }
        return seen;
    };
    EXPECT_TRUE(wobbles(1.0));
    EXPECT_NEAR(trophy->transform.rotationZ, 0, 1e-3);
    EXPECT_NEAR(trophy->transform.localScale.x, 1, 1e-3);
    // The spans run on from one another: 0 to 1 s holds the first wobble, 1 to 28.5 s must be
    // still, and 28.5 to 31 s holds the second with time to come back to rest.
    EXPECT_FALSE(wobbles(27.5));
    EXPECT_TRUE(wobbles(2.5));  // 30 s after the first
    EXPECT_NEAR(trophy->transform.rotationZ, 0, 1e-3);
    EXPECT_NEAR(trophy->transform.localScale.x, 1, 1e-3);
}

TEST(RankingScreen, ARememberedNameWithAccentsIsCleanedAtTheFirstPressOrKeyInTheField) {
    for (const bool byKey : {false, true}) {
        TableService service({});
        // The literal is split before the c because a hex escape takes in every hex digit after
        // it, and c is one.
        RankingScene game(service.server.baseUrl(), 10, "\xC4\x90\xE1\xBB\xA9" "c");  // Đức, stored by an older build
        // Opened from home first, the name goes into the field while the name entry is hidden.
        game.OpenFromHome();
        game.Settle();
        game.Tap("GameManager.CloseRankPanel");
        game.LoseGameWith(12);
        game.Settle();
        InputField& field = *game.board().inputName;
        // Filling the field from the stored name doesn't run the filter, so the accents are still
        // there after both openings.
        EXPECT_EQ(field.text, "\xC4\x90\xE1\xBB\xA9" "c");
        if (byKey) {
            field.Focus();  // as the keyboard's focus ring would
            game.Frames(1);
            EXPECT_EQ(field.text, "\xC4\x90\xE1\xBB\xA9" "c") << "no key yet";
            // The Left key changes no text itself, so any change to the name comes from the
            // filter.
            game.scene->PushKey(Key::Left);
            game.Frames(1);
        } else {
            game.Press(field.gameObject());
        }
        EXPECT_EQ(field.text, "Duc") << (byKey ? "a key" : "a press");
    }
}

// Playing with the keys: after Send the ring stays on the panel, on the control nearest
// the send button, so the keys go on from there.
TEST(RankingScreen, TheFocusRingStaysOnThePanelAfterSendingWithTheKeys) {
    TableService service({});
    RankingScene game(service.server.baseUrl());
    game.LoseGameWith(30);
    game.Settle();
    game.Type("Kim");
    auto press = [&](Key k) {
        game.scene->PushKey(k);
        game.Frames(1);
    };
    for (int k = 0; k < 12 && game.refs.focusRing->focusedName() != "LeaderBoardCtrl.PutHighScore"; ++k) press(Key::Right);
    ASSERT_EQ(game.refs.focusRing->focusedName(), "LeaderBoardCtrl.PutHighScore");
    press(Key::Return);
    game.Settle();
    EXPECT_EQ(service.server.count("/point/save2"), 1u);
    EXPECT_FALSE(game.board().sendBtn->interactable);
    EXPECT_FALSE(game.refs.focusRing->focusedName().empty()) << "the ring went away";
    EXPECT_TRUE(game.refs.focusRing->ring->activeInHierarchy());
}
