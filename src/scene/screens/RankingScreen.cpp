// The ranking panel: trophy and title, the finished game's score, the name-entry row, the
// table with its period tabs, rows and loading picture, and the close control.
#include "scene/screens/ScreenBuilder.h"

#include "game/common/Spin.h"
#include "game/home/GameManager.h"
#include "game/home/GameOver.h"
#include "game/home/NoSpace.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/ranking/ManagaInputField.h"
#include "game/ranking/PlayerData.h"
#include "game/ranking/RankingLayout.h"
#include "game/ranking/cup.h"

namespace zel {

void BuildRankingScreen(ScreenBuilder& b, const ScreenManagers& m, GameOver* gameOver) {
    Scene& scene = b.scene;
    const GameArt& art = b.art;
    GameSceneRefs& refs = b.refs;
    GameManager* gm = m.gameManager;
    LeaderBoardCtrl* board = m.leaderBoardCtrl;

    // The no-space panel leads on to this one: its component is made and wired here.
    auto* noSpace = refs.noSpace->AddComponent<NoSpace>();
    GameObject* panel = b.Panel(refs.ranking, {940, 1500});
    AddLabel(scene, panel, "Title", {30, 660}, {600, 110}, N_("Leaderboard"), 76, false, kGold);
    GameObject* trophy = MakeRect(scene, "Trophy", panel, {-320, 665}, {120, 120});
    AddImage(trophy, art.Get("trophy"));
    trophy->AddComponent<cup>();

    // Clear of the table's top edge (400) below it and the score above it.
    GameObject* row = MakeRect(scene, "InputRanking", panel, {0, 462}, {840, 120});
    // The finished game's score belongs with the name entry: the panel opened from home
    // lists the tables without it.
    Text* score = AddLabel(scene, row, "BestScore", {0, 103}, {600, 80}, "0", 64, false, kWhite);
    GameObject* fieldObj = MakeRect(scene, "NameField", row, {-110, 0}, {600, 120});
    AddImage(fieldObj, art.Get("field"), true);
    auto* field = fieldObj->AddComponent<InputField>();
    field->placeholder = N_("Your name");
    field->characterLimit = 20;  // well inside the 40 characters the leaderboard keeps
    // The game's keys that are also characters of a name: typed, not played.
    field->typedKeys = {Key::Num1, Key::Num2, Key::Num3, Key::Space, Key::P, Key::R, Key::B};
    field->textComponent = AddLabel(scene, fieldObj, "Text", {0, 0}, {560, 110}, "", 52, false, kDark);
    field->textComponent->shrinkToFit = true;  // a long name stays inside the field
    row->AddComponent<ManagaInputField>()->inputField = field;
    Button* send = b.MakeButton(row, "SendButton", {310, 0}, {200, 120}, "buttonGreen", nullptr, N_("Send"), 52,
                                "LeaderBoardCtrl.PutHighScore", [board] { board->PutHighScore(); });
    // After a lost game a new one can start straight from here; the row is shown only then.
    b.MakeButton(row, "ReplayButton", {0, -1062}, {460, 140}, "button", "iconReplay", N_("Play again"), 58,
                 "GameManager.Replay", [gm] { gm->Replay(); });
    row->SetActive(false);

    // The table's room: the layout moves it, the game flow places the table inside it.
    GameObject* tableRoom = MakeRect(scene, "TableRoom", panel, {0, 0}, {840, 800});
    GameObject* table = MakeRect(scene, "LeaderBoard", tableRoom, {0, 0}, {840, 800});
    AddImage(table, art.Get("board"));
    struct Tab {
        const char* name;
        const char* label;
        const char* operation;
        Button** button;
        void (LeaderBoardCtrl::*press)();
    };
    const Tab tabs[] = {{"TodayButton", N_("Today"), "LeaderBoardCtrl.Day", &board->TodayBtn, &LeaderBoardCtrl::Day},
                        {"WeekButton", N_("Week"), "LeaderBoardCtrl.Week", &board->WeekBtn, &LeaderBoardCtrl::Week},
                        {"MonthButton", N_("Month"), "LeaderBoardCtrl.Month", &board->MonthBtn, &LeaderBoardCtrl::Month},
                        {"AllTimeButton", N_("All time"), "LeaderBoardCtrl.AllTime", &board->AlltimeBtn,
                         &LeaderBoardCtrl::AllTime}};
    for (int i = 0; i < 4; ++i) {
        const Tab& t = tabs[i];
        auto press = t.press;
        *t.button = b.MakeButton(table, t.name, {-306 + 204.f * i, 335}, {192, 94}, "tab", nullptr, t.label, 44,
                                 t.operation, [board, press] { (board->*press)(); });
    }
    // The daily challenge's checked table has its tab above the four periods, under the
    // trophy: its own kind of table, not a fifth window.
    board->dailyBtn = b.MakeButton(panel, "DailyTab", {-300, 560}, {192, 84}, "tab", nullptr, N_("Daily"), 44,
                                   "LeaderBoardCtrl.DailyTable", [board] { board->DailyTable(); });
    board->dayNormal = board->weekNormal = board->MonthNormal = board->AllTimeNormal = art.Get("tab");
    board->dayChoose = board->weekChoose = board->MonthChoose = board->AllTimeChoose = art.Get("tabChosen");
    board->dailyNormal = art.Get("tab");
    board->dailyChoose = art.Get("tabChosen");
    board->ownRowPicture = art.Get("tabChosen");

    // The list container the rows are moved under and stacked in.
    GameObject* list = MakeRect(scene, "Board", table, {0, -60}, {800, 660});
    list->tag = "Board";
    list->AddComponent<VerticalLayoutGroup>()->spacing = 4;

    GameObject* rowTemplate = scene.CreateTemplate("PlayerRow");
    rowTemplate->transform.sizeDelta = {800, 62};
    AddImage(rowTemplate, art.Get("row"));
    auto* widget = rowTemplate->AddComponent<PlayerData>();
    auto rowLabel = [&](const char* name, float x, float w, TextAlign align, Color c) {
        auto* t = static_cast<RichText*>(AddLabel(scene, rowTemplate, name, {x, 0}, {w, 60}, "", 44, true, c));
        t->align = align;
        return t;
    };
    widget->rank = rowLabel("Rank", -340, 90, TextAlign::Center, kGold);
    // The name ends well before the score: a long one is drawn smaller, not over it.
    widget->name = rowLabel("Name", -45, 470, TextAlign::Left, kWhite);
    widget->name->shrinkToFit = true;
    widget->bestScore = rowLabel("Score", 300, 180, TextAlign::Right, kWhite);
    widget->rank->number = widget->bestScore->number = true;
    board->playerData = rowTemplate;

    // Under the Daily table's rows: every score on it was checked by replaying its game.
    GameObject* checked = MakeRect(scene, "Checked", table, {0, -355}, {800, 56});
    AddLabel(scene, checked, "Text", {0, 0}, {800, 56}, "\u2713 checked by replaying each game", 36,
             false, kGold);
    checked->SetActive(false);
    board->checkedMark = checked;

    // The loading picture: a turning spinner and, upright under it, what it waits for.
    GameObject* spinner = MakeRect(scene, "Loading", table, {0, -60}, {130, 130});
    board->loading = AddImage(spinner, art.Get("spinner"));
    board->loading->color.a = 0;  // the holder only: its children are drawn
    AddImage(MakeRect(scene, "Spinner", spinner, {0, 0}, {130, 130}), art.Get("spinner"))
        ->gameObject().AddComponent<Spin>();
    AddLabel(scene, spinner, "Text", {0, -120}, {600, 60}, N_("Loading the table..."), 40, false, kWhite);
    spinner->SetActive(false);
    board->inputName = field;
    board->sendBtn = send;

    GameObject* inputRow = row;
    GameObject* gameOverPanel = refs.gameOverPanel;
    // After a lost game (the name-entry row is showing) closing the ranking panel leads
    // on to the game-over panel with the best score.
    b.MakeButton(panel, "CloseButton", {400, 680}, {110, 110}, "button", "iconClose", "", 48,
                 "GameManager.CloseRankPanel", [gm, inputRow, gameOverPanel, gameOver] {
                     const bool afterGame = inputRow->activeSelf();
                     gm->CloseRankPanel();
                     if (!afterGame) return;
                     gameOverPanel->SetActive(true);
                     gameOver->SetScore();
                 });

    auto* layout = panel->AddComponent<RankingLayout>();
    layout->inputRow = row;
    layout->table = table;
    layout->tableRoom = tableRoom;
    layout->browseTableTop = 494;  // a little under the Daily tab (518)
    layout->browseTopAir = 50;     // over home's title (its letters reach about 375)

    refs.inputRanking = row;
    refs.leaderBoard = table;
    refs.leaderBoardCtrl = board;
    gm->InputRanking = row;
    gm->LeaderBoard = table;
    noSpace->GameOverPanel = refs.gameOverPanel;
    noSpace->Ranking = refs.ranking;
    noSpace->InputRanking = row;
    noSpace->LeaderBoard = table;
    noSpace->BestScore = score;
    noSpace->sendBtn = send;
}

}  // namespace zel
