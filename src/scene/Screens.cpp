// Scene assembly of the screens: looks, places and button bindings. Layout in design units
// of the 1080 x 1920 portrait frame, panels centred on the origin.
#include "scene/Screens.h"

#include <functional>
#include <string>

#include "game/common/Spin.h"
#include "game/common/Notice.h"
#include "game/config/DeploymentSettings.h"
#include "game/home/DailyChallenge.h"
#include "game/home/GameManager.h"
#include "game/home/GameOver.h"
#include "game/home/HomeBest.h"
#include "game/home/NewGameAsk.h"
#include "game/home/NoSpace.h"
#include "game/home/Rate.h"
#include "game/home/SettingsPanel.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/grid/Grid.h"
#include "game/record/GameKeeper.h"
#include "game/record/StatsPanel.h"
#include "game/shape/ShapeStorage.h"
#include "game/ranking/ManagaInputField.h"
#include "game/ranking/PlayerData.h"
#include "game/ranking/cup.h"

namespace zel {

namespace {

const Color kWhite = Color::Rgb(255, 255, 255);
const Color kGold = Color::Rgb(250, 204, 45);
const Color kDark = Color::Rgb(30, 36, 68);

struct Builder {
    GameSceneRefs& refs;
    Scene& scene;
    const GameArt& art;

    // A rounded button: picture, optional icon on the left (or centred without a label),
    // optional label; bound to `operation`.
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const char* picture,
                       const char* icon, const std::string& label, float fontSize, const std::string& operation,
                       std::function<void()> onClick) {
        GameObject* o = MakeRect(scene, name, parent, pos, size);
        AddImage(o, art.Get(picture), true);
        auto* b = o->AddComponent<Button>();
        b->operation = operation;
        b->onClick = std::move(onClick);
        const float iconSide = size.y * 0.6f;
        const float iconX = label.empty() ? 0 : -size.x / 2 + size.y * 0.5f;
        if (icon) AddImage(MakeRect(scene, "Icon", o, {iconX, 0}, {iconSide, iconSide}), art.Get(icon));
        if (!label.empty()) {
            // The label is centred in the room right of the icon, clear of it.
            const float left = icon ? iconX + iconSide / 2 + size.y * 0.08f : -size.x / 2;
            const float right = size.x / 2 - (icon ? size.y * 0.2f : 0);
            // A long label (a switch with its state, "Keep playing") is drawn smaller
            // rather than spilling over the button's rounded ends.
            AddLabel(scene, o, "Label", {(left + right) / 2, 0}, {right - left, size.y}, label, fontSize, false, kWhite)
                ->shrinkToFit = true;
        }
        return b;
    }

    // A dimmer over the whole window that also keeps presses off whatever lies below
    // the panel.
    void Shade(GameObject* area) {
        GameObject* o = MakeRect(scene, "Shade", area, {0, 0}, {kDesignWidth, kDesignHeight});
        AddImage(o, art.Get("shade"), true);
        o->AddComponent<ScreenFill>();
    }

    GameObject* Panel(GameObject* area, Vec2 size) {
        Shade(area);
        GameObject* o = MakeRect(scene, "Panel", area, {0, 0}, size);
        AddImage(o, art.Get("panel"), true);
        return o;
    }

    // A switch pair: the On button shown, the Off button hidden, at the same place. The
    // visible button calls the handler that flips it.
    void SwitchPair(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const char* onIcon,
                    const char* offIcon, const std::string& label, Button*& on, Button*& off,
                    const std::string& offOperation, std::function<void()> callOff, const std::string& onOperation,
                    std::function<void()> callOn) {
        on = MakeButton(parent, name + "On", pos, size, "button", onIcon, label, 46, offOperation, std::move(callOff));
        off = MakeButton(parent, name + "Off", pos, size, "buttonGrey", offIcon, label, 46, onOperation,
                         std::move(callOn));
        off->gameObject().SetActive(false);
    }
};

}  // namespace

void BuildScreens(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;
    const GameArt& art = *refs.art;
    Builder b{refs, scene, art};

    GameObject* gmObject = scene.CreateObject("GameManager", refs.managers);
    auto* gm = gmObject->AddComponent<GameManager>();
    auto* board = gmObject->AddComponent<LeaderBoardCtrl>();
    gm->leaderBoardCtrl = board;
    if (refs.deployment) board->leaderboard = &refs.deployment->leaderboard;
    refs.gameManager = gm;
    auto* keeper = scene.CreateObject("GameKeeper", refs.managers)->AddComponent<GameKeeper>();
    refs.gameKeeper = keeper;
    gm->keeper = keeper;
    if (refs.grid) refs.grid->keeper = keeper;
    if (refs.shapeStorage) refs.shapeStorage->keeper = keeper;
    // Play and Replay ask first when they would end a game that could go on.
    auto* ask = scene.CreateObject("NewGameAsk", refs.managers)->AddComponent<NewGameAsk>();
    ask->gameManager = gm;
    ask->keeper = keeper;
    // The daily challenge's game has a keeper of its own; the board is lent to it while a
    // daily game is played.
    auto* dailyKeeper = scene.CreateObject("DailyKeeper", refs.managers)->AddComponent<GameKeeper>();
    auto* daily = scene.CreateObject("DailyChallenge", refs.managers)->AddComponent<DailyChallenge>();
    daily->gameManager = gm;
    daily->mainKeeper = keeper;
    daily->dailyKeeper = dailyKeeper;
    daily->grid = refs.grid;
    daily->tray = refs.shapeStorage;
    daily->Home = refs.home;
    daily->board = board;
    if (refs.deployment) daily->leaderboard = &refs.deployment->leaderboard;
    board->dailyToday = [daily] { return daily->active() && !daily->day().empty() ? daily->day() : daily->TodayUtc(); };
    gm->daily = daily;
    refs.daily = daily;
    auto* statsPanel = scene.CreateObject("StatsPanel", refs.managers)->AddComponent<StatsPanel>();
    statsPanel->keeper = keeper;
    refs.statsPanel = statsPanel;

    gm->Pause = refs.pause;
    gm->MainGame = refs.mainGame;
    gm->InstructionGame = refs.instructionGame;
    gm->Home = refs.home;
    gm->Ranking = refs.ranking;
    gm->GameOverPanel = refs.gameOverPanel;
    if (refs.heart) gm->Heart = refs.heart->GetComponent<Image>();
    // In tutorial mode a run start during the first step must bring that step back, which
    // needs the restart flag off from launch; a launch into the main game sets it on.
    gm->checkInstr = false;

    // The settings panel's switchboard lives with the managers, so the player's look is
    // applied at launch while the panel itself is still hidden.
    auto* settings = scene.CreateObject("SettingsPanel", refs.managers)->AddComponent<SettingsPanel>();
    refs.settingsPanel = settings;

    // Home screen.
    {
        GameObject* home = refs.home;
        // A screen of its own: opaque over the whole window, so neither the board and
        // tray behind it (nor the tray's first bursts) nor the tutorial's pattern show.
        GameObject* backdrop = MakeRect(scene, "Backdrop", home, {0, 0}, {kDesignWidth, kDesignHeight});
        AddImage(backdrop, art.Get("homeBackdrop"), true);
        backdrop->AddComponent<ScreenFill>();
        // Loose blocks in the palette's colours, tumbling down the sides, clear of the
        // controls (the corner control at the top right, the row at the bottom).
        const struct {
            Vec2 at;
            float side, degrees;
            int colour;
        } blocks[] = {{{-430, 860}, 120, 14, 0},  {{-300, 760}, 90, -8, 3},  {{-440, 680}, 70, 30, 6},
                      {{300, 870}, 80, -18, 2},   {{440, 660}, 110, 10, 1},  {{310, 720}, 60, -25, 5},
                      {{-450, -40}, 90, -12, 7},  {{-420, -300}, 70, 22, 4}, {{-460, -520}, 60, 5, 1},
                      {{460, -120}, 80, 16, 5},   {{430, -400}, 100, -20, 0}};
        for (const auto& k : blocks) {
            GameObject* o = MakeRect(scene, "Block", home, k.at, {k.side, k.side});
            o->transform.rotationZ = k.degrees;
            AddImage(o, art.Palette(k.colour))->color = {1, 1, 1, 0.45f};
        }
        AddImage(MakeRect(scene, "Logo", home, {0, 560}, {520, 300}), art.Get("logo"));
        AddLabel(scene, home, "Title", {0, 330}, {900, 150}, "Zellora", 90, false, kGold);
        Text* best = AddLabel(scene, home, "BestScore", {0, 212}, {600, 70}, "", 52, false, kWhite);
        best->gameObject().AddComponent<HomeBest>()->label = best;
        b.MakeButton(home, "PlayButton", {0, 60}, {440, 170}, "buttonGreen", "iconPlay", N_("Play"), 80, "GameManager.Play",
                     [ask] { ask->Play(); });
        b.MakeButton(home, "RankButton", {-170, -170}, {300, 140}, "button", "iconRank", N_("Rank"), 56,
                     "GameManager.ShowRankPanel", [gm] { gm->ShowRankPanel(); });
        auto* rate = home->AddComponent<Rate>();
        if (refs.deployment) rate->storeBaseUrl = refs.deployment->storeBaseUrl;
        b.MakeButton(home, "RateButton", {170, -170}, {300, 140}, "button", "iconStar", N_("Rate"), 56,
                     "Rate.OpenAppOnGooglePlay", [rate] { rate->OpenAppOnGooglePlay(); });
        b.SwitchPair(home, "MusicHome", {-170, -350}, {320, 140}, "iconMusicOn", "iconMusicOff", N_("Music"),
                     gm->MusicOnHome, gm->MusicOffHome, "GameManager.OffMusicHome", [gm] { gm->OffMusicHome(); },
                     "GameManager.OnMusicHome", [gm] { gm->OnMusicHome(); });
        b.SwitchPair(home, "SoundHome", {170, -350}, {320, 140}, "iconSoundOn", "iconSoundOff", N_("Sound"),
                     gm->SoundOnHome, gm->SoundOffHome, "GameManager.OffSoundHome", [gm] { gm->OffSoundHome(); },
                     "GameManager.OnSoundHome", [gm] { gm->OnSoundHome(); });
        // Below the switches: continuing a kept game (shown only when there is one), and
        // the statistics, high enough that the tall panels over home (ranking, statistics)
        // cover it whole instead of leaving its lower edge showing.
        gm->ContinueBtn = b.MakeButton(home, "ContinueButton", {0, -530}, {500, 150}, "buttonGreen", "iconPlay",
                                       N_("Continue"), 70, "GameManager.Continue", [gm] { gm->Continue(); });
        gm->ContinueBtn->gameObject().SetActive(false);
        b.MakeButton(home, "StatsButton", {-170, -685}, {300, 120}, "button", "iconRank", N_("Stats"), 56,
                     "StatsPanel.ShowStats", [statsPanel] { statsPanel->ShowStats(); });
        // The day's game, the same deals for every player; its best and streak beneath.
        b.MakeButton(home, "DailyButton", {170, -685}, {300, 120}, "buttonOrange", "iconPlay", N_("Daily"), 56,
                     "DailyChallenge.Daily", [daily] { daily->Daily(); });
        daily->info = AddLabel(scene, home, "DailyInfo", {170, -770}, {360, 56}, "", 32, false, kWhite);
        b.MakeButton(home, "SettingsButton", {440, 820}, {140, 140}, "button", "iconGear", "", 48,
                     "SettingsPanel.ShowSettings", [settings] { settings->ShowSettings(); });
    }

    // The pause button in the top bar.
    b.MakeButton(refs.topBar, "PauseButton", {-440, 820}, {140, 140}, "button", "iconPause", "", 48,
                 "GameManager.ShowPause", [gm] { gm->ShowPause(); });

    // Pause panel.
    {
        GameObject* panel = b.Panel(refs.pause, {820, 1080});
        AddLabel(scene, panel, "Title", {0, 410}, {700, 120}, N_("Paused"), 84, false, kWhite);
        b.MakeButton(panel, "SettingsButton", {320, 410}, {110, 110}, "button", "iconGear", "", 48,
                     "SettingsPanel.ShowSettings", [settings] { settings->ShowSettings(); });
        b.MakeButton(panel, "ResumeButton", {0, 220}, {520, 150}, "buttonGreen", "iconPlay", N_("Resume"), 64,
                     "GameManager.ExitPause", [gm] { gm->ExitPause(); });
        b.MakeButton(panel, "ReplayButton", {0, 40}, {520, 150}, "button", "iconReplay", N_("Replay"), 64,
                     "GameManager.Repaly", [ask] { ask->Repaly(); });
        b.MakeButton(panel, "HomeButton", {0, -140}, {520, 150}, "button", "iconHome", N_("Home"), 64,
                     "GameManager.HomeBtn", [gm] { gm->HomeBtn(); });
        b.SwitchPair(panel, "Music", {-165, -360}, {316, 140}, "iconMusicOn", "iconMusicOff", N_("Music"), gm->MusicOn,
                     gm->MusicOff, "GameManager.OffMusic", [gm] { gm->OffMusic(); }, "GameManager.OnMusic",
                     [gm] { gm->OnMusic(); });
        b.SwitchPair(panel, "Sound", {165, -360}, {316, 140}, "iconSoundOn", "iconSoundOff", N_("Sound"), gm->SoundOn,
                     gm->SoundOff, "GameManager.OffSound", [gm] { gm->OffSound(); }, "GameManager.OnSound",
                     [gm] { gm->OnSound(); });
    }

    // Game-over panel.
    auto* gameOver = refs.gameOverPanel->AddComponent<GameOver>();
    {
        GameObject* panel = b.Panel(refs.gameOverPanel, {860, 960});
        AddLabel(scene, panel, "Title", {0, 370}, {760, 120}, N_("Game Over"), 84, false, kWhite);
        // This game's score on the left, the best under the crown on the right.
        AddLabel(scene, panel, "ScoreTitle", {-200, 200}, {360, 80}, N_("Score"), 52, false, kWhite);
        gameOver->gameScore = static_cast<RichText*>(
            AddLabel(scene, panel, "GameScore", {-200, 80}, {360, 130}, "0", 90, true, kWhite));
        gameOver->gameScore->shrinkToFit = true;
        AddImage(MakeRect(scene, "Crown", panel, {140, 200}, {70, 60}), art.Get("crown"));
        AddLabel(scene, panel, "BestTitle", {240, 200}, {180, 80}, N_("Best"), 52, false, kGold);
        gameOver->bestScore = static_cast<RichText*>(
            AddLabel(scene, panel, "BestScore", {200, 80}, {360, 130}, "0", 90, true, kGold));
        gameOver->bestScore->shrinkToFit = true;
        GameObject* newBest = MakeRect(scene, "NewBest", panel, {0, -70}, {520, 110});
        AddImage(newBest, art.Get("buttonOrange"));
        AddLabel(scene, newBest, "Text", {0, 0}, {500, 110}, N_("New best!"), 64, false, kWhite);
        newBest->SetActive(false);
        gameOver->newBest = newBest;
        b.MakeButton(panel, "ReplayButton", {-195, -300}, {360, 150}, "buttonGreen", "iconReplay", N_("Replay"), 54,
                     "GameOver.Replay", [gameOver] { gameOver->Replay(); });
        b.MakeButton(panel, "HomeButton", {195, -300}, {360, 150}, "button", "iconHome", N_("Home"), 54,
                     "GameOver.HomeBtn", [gameOver] { gameOver->HomeBtn(); });
    }

    // Ranking panel: trophy and title, score of the finished game, name-entry row, the
    // table with its period tabs, rows and loading picture, close control.
    auto* noSpace = refs.noSpace->AddComponent<NoSpace>();
    {
        GameObject* panel = b.Panel(refs.ranking, {940, 1500});
        AddLabel(scene, panel, "Title", {30, 660}, {600, 110}, N_("Leaderboard"), 76, false, kGold);
        GameObject* trophy = MakeRect(scene, "Trophy", panel, {-320, 665}, {120, 120});
        AddImage(trophy, art.Get("trophy"));
        trophy->AddComponent<cup>();
        Text* score = AddLabel(scene, panel, "BestScore", {0, 565}, {600, 80}, "0", 64, false, kWhite);

        // Clear of the table's top edge (400) below it and the score above it.
        GameObject* row = MakeRect(scene, "InputRanking", panel, {0, 462}, {840, 120});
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

        GameObject* table = MakeRect(scene, "LeaderBoard", panel, {0, 0}, {840, 800});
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
        board->DailyBtn = b.MakeButton(panel, "DailyTab", {-300, 560}, {192, 84}, "tab", nullptr, N_("Daily"), 44,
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

    // Statistics panel, above the home screen.
    {
        GameObject* area = MakeRect(scene, "Statistics", refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
        refs.stats = area;
        statsPanel->Panel = area;
        GameObject* panel = b.Panel(area, {920, 1500});
        AddLabel(scene, panel, "Title", {0, 600}, {700, 110}, N_("Statistics"), 76, false, kGold);
        b.MakeButton(panel, "CloseButton", {390, 620}, {110, 110}, "button", "iconClose", "", 48, "StatsPanel.CloseStats",
                     [statsPanel] { statsPanel->CloseStats(); });
        const struct {
            const char* name;
            const char* caption;
            Text* StatsPanel::*field;
        } rows[] = {{"GamesPlayed", N_("Games played"), &StatsPanel::gamesPlayed},
                    {"Best", N_("Best score"), &StatsPanel::best},
                    {"Average", N_("Average score"), &StatsPanel::average},
                    {"LongestStreak", N_("Longest combo streak"), &StatsPanel::longestStreak},
                    {"LinesCleared", N_("Lines cleared"), &StatsPanel::linesCleared},
                    {"Reached1000", N_("Games reaching 1,000"), &StatsPanel::reached1000}};
        float y = 470;
        for (const auto& r : rows) {
            GameObject* row = MakeRect(scene, r.name, panel, {0, y}, {800, 84});
            AddImage(row, art.Get("row"));
            Text* caption = AddLabel(scene, row, "Caption", {-120, 0}, {520, 84}, r.caption, 46, false, kWhite);
            caption->align = TextAlign::Left;
            Text* value = AddLabel(scene, row, "Value", {250, 0}, {260, 84}, "0", 50, false, kGold);
            value->align = TextAlign::Right;
            statsPanel->*r.field = value;
            y -= 100;
        }
        constexpr float kChartW = 800, kChartH = 260, kChartY = -240;
        GameObject* chart = MakeRect(scene, "Chart", panel, {0, kChartY}, {kChartW, kChartH});
        AddImage(chart, art.Get("board"));
        statsPanel->chartHeight = kChartH - 40;
        statsPanel->barPicture = art.Get("bar");
        statsPanel->barMilestonePicture = art.Get("barMilestone");
        GameObject* bars = MakeRect(scene, "Bars", chart, {0, 0}, {kChartW - 40, kChartH - 40});
        const int n = GameStats::kLastKept;
        const float slot = (kChartW - 40) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            GameObject* bar = MakeRect(scene, "Bar" + std::to_string(i + 1), bars,
                                       {-(kChartW - 40) / 2 + slot * (static_cast<float>(i) + 0.5f), 0}, {slot * 0.7f, 10});
            AddImage(bar, art.Get("bar"));
            bar->SetActive(false);
            statsPanel->bars.push_back(bar);
        }
        statsPanel->chartNote = AddLabel(scene, panel, "ChartNote", {0, kChartY - kChartH / 2 - 40}, {780, 60},
                                         N_("No games yet"), 40, false, kWhite);
        statsPanel->chartNote->shrinkToFit = true;
        // The scale in the chart's top and bottom left corners, clear of the bars' tops.
        const Color muted = Color::Rgb(190, 198, 230);
        statsPanel->chartTop = AddLabel(scene, chart, "ChartTop", {-kChartW / 2 + 110, kChartH / 2 - 4}, {200, 36}, "", 30,
                                        false, muted);
        statsPanel->chartTop->align = TextAlign::Left;
        statsPanel->chartBase = AddLabel(scene, chart, "ChartBase", {-kChartW / 2 + 110, -kChartH / 2 + 4}, {200, 36}, "",
                                         30, false, muted);
        statsPanel->chartBase->align = TextAlign::Left;
        Button* reset = b.MakeButton(panel, "ResetButton", {0, -570}, {420, 130}, "buttonGrey", "iconReplay", N_("Reset"), 56,
                                     "StatsPanel.ResetStats", [statsPanel] { statsPanel->ResetStats(); });
        statsPanel->ResetBtn = &reset->gameObject();
        GameObject* confirm = MakeRect(scene, "Confirm", panel, {0, -570}, {860, 150});
        AddLabel(scene, confirm, "Question", {-170, 0}, {500, 100}, N_("Reset all statistics?"), 46, false, kWhite);
        b.MakeButton(confirm, "YesButton", {190, 0}, {180, 120}, "buttonOrange", nullptr, N_("Yes"), 52,
                     "StatsPanel.ConfirmReset", [statsPanel] { statsPanel->ConfirmReset(); });
        b.MakeButton(confirm, "NoButton", {350, 0}, {130, 120}, "button", nullptr, N_("No"), 52, "StatsPanel.CancelReset",
                     [statsPanel] { statsPanel->CancelReset(); });
        confirm->SetActive(false);
        statsPanel->Confirm = confirm;
        area->SetActive(false);
    }

    // No-space panel: hidden until the board finds that nothing fits.
    {
        GameObject* panel = b.Panel(refs.noSpace, {860, 320});
        AddLabel(scene, panel, "Text", {0, 0}, {800, 200}, N_("No more space"), 84, false, kWhite);
        refs.noSpace->SetActive(false);
    }

    // Settings panel: over the home screen and the pause panel that open it.
    {
        GameObject* area = MakeRect(scene, "Settings", refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
        GameObject* panel = b.Panel(area, {820, 1080});  // as big as the pause panel it covers
        AddLabel(scene, panel, "Title", {0, 430}, {700, 120}, N_("Settings"), 84, false, kWhite);
        // Five switches a step of 140 apart, each 125 high: the panel keeps the pause panel's size.
        auto toggle = [&](const char* name, float y, const std::string& operation, void (SettingsPanel::*op)()) {
            return b.MakeButton(panel, name, {0, y}, {660, 125}, "buttonGrey", nullptr, " ", 52, operation,
                                [settings, op] { (settings->*op)(); });
        };
        settings->patternsButton = toggle("PatternsButton", 290, "SettingsPanel.TogglePatterns", &SettingsPanel::TogglePatterns);
        settings->contrastButton = toggle("ContrastButton", 150, "SettingsPanel.ToggleContrast", &SettingsPanel::ToggleContrast);
        settings->motionButton = toggle("MotionButton", 10, "SettingsPanel.ToggleMotion", &SettingsPanel::ToggleMotion);
        settings->cuesButton = toggle("CuesButton", -130, "SettingsPanel.ToggleCues", &SettingsPanel::ToggleCues);
        settings->languageButton = toggle("LanguageButton", -270, "SettingsPanel.NextLanguage", &SettingsPanel::NextLanguage);
        b.MakeButton(panel, "DoneButton", {0, -420}, {400, 130}, "buttonGreen", nullptr, N_("Done"), 64,
                     "SettingsPanel.CloseSettings", [settings] { settings->CloseSettings(); });
        settings->Panel = area;
        settings->onPicture = art.Get("button");
        settings->offPicture = art.Get("buttonGrey");
        area->SetActive(false);
        refs.settings = area;
    }

    // The question before a new game ends one that could go on: over home and the pause panel.
    {
        GameObject* area = MakeRect(scene, "NewGameAsk", refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
        GameObject* panel = b.Panel(area, {860, 560});
        ask->question = AddLabel(scene, panel, "Question", {0, 150}, {780, 110}, "", 58, false, kWhite);
        ask->question->shrinkToFit = true;
        Button* keep = b.MakeButton(panel, "KeepButton", {-195, -100}, {360, 150}, "buttonGreen", nullptr, N_("Continue"), 54,
                                    "NewGameAsk.KeepGame", [ask] { ask->KeepGame(); });
        if (GameObject* label = keep->gameObject().FindChild("Label")) ask->keepLabel = label->GetComponent<Text>();
        b.MakeButton(panel, "NewButton", {195, -100}, {360, 150}, "button", nullptr, N_("New game"), 54, "NewGameAsk.StartAnew",
                     [ask] { ask->StartAnew(); });
        ask->Panel = area;
        area->SetActive(false);
        refs.newGameAsk = area;
    }

    // The notice strip: the canvas's last child, so it is drawn over every screen; hidden
    // until something is told. Low over the tray, clear of the board and the top bar, and
    // just above the ad banner, whose own canvas is drawn over this one.
    {
        GameObject* strip = MakeRect(scene, "Notice", refs.canvas, {0, -745}, {960, 110});
        strip->tag = Notice::kTag;
        auto* notice = strip->AddComponent<Notice>();
        notice->backdrop = AddImage(strip, art.Get("notice"));
        notice->label = AddLabel(scene, strip, "Text", {0, 0}, {900, 100}, "", 44, false, kWhite);
        strip->SetActive(false);
        refs.notice = notice;
    }
}

}  // namespace zel
