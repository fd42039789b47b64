// The game flow through its buttons: launch choice, the panels, the two replays, the
// no-space hand-over, the switches and their persistence, focus, and the store link.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../TestGame.h"
#include "game/home/GameOver.h"
#include "game/home/NoSpace.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "platform/disk/FilePreferenceStore.h"

using namespace zel;
using namespace zel::testing;

namespace {

// Adds to LaunchTest the shortcuts these cases share. They all read through `s`, so they work only
// after a launch. `prefs` belongs to the fixture rather than to a run, so a test can fill it
// before the launch and read it afterwards.
struct GameFlowTest : LaunchTest {
    // A best of 0 writes nothing, so the key stays absent as on a first launch. It does not clear
    // a best that `prefs` already holds.
    void LaunchWithBest(int storedBest) {
        if (storedBest > 0) prefs.SetInt("HighScore", storedBest);
        Launch();
    }
    AudioSource& music() const { return *s->refs.audioManager->musicSource; }
    // The finished game's score on the ranking panel, as far as it is on the screen.
    std::string RankingScore() const {
        // Despite its name, this label carries the finished game's score: with a best of 500 and a
        // score of 42 it reads "42". The "(not shown)" answer keeps a hidden label apart from one
        // that shows an empty text or a 0.
        const Text* label = s->refs.noSpace->GetComponent<NoSpace>()->BestScore;
        return s->Shown(label) ? label->text : "(not shown)";
    }
    AudioSource& effects() const { return *s->refs.audioManager->SFXSource; }
};

// Records the score keeper's state when its object is hidden.
struct HideSpy : Behaviour<HideSpy> {
    std::vector<std::pair<int, int>>* seen = nullptr;  // (score, totalCombo)
    // Runs while the hiding is under way, so the pair tells which resets came before it and which
    // were still to come. Without a list or a score keeper it records nothing.
    void OnDisable() override {
        const ScoreManager* sm = ScoreManager::Ins(scene());
        if (seen && sm) seen->push_back({sm->score, sm->totalCombo});
    }
};

}  // namespace

TEST_F(GameFlowTest, LaunchChoosesTheTutorialOnlyWithoutAStoredBestScore) {
    struct Case {
        int best;
        bool main;
    };
    // 1 is the smallest best that skips the tutorial, and 550 stands for an ordinary one.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{550, true}}) {
        // A fresh store for each case, since the best of the case before would otherwise still be
        // there.
        prefs = MemoryPreferenceStore{};
        LaunchWithBest(c.best);
        EXPECT_EQ(s->Shown(s->refs.mainGame), c.main) << c.best;
        EXPECT_EQ(s->Shown(s->refs.instructionGame), !c.main) << c.best;
        EXPECT_EQ(s->gm().checkMain, c.main) << c.best;
        EXPECT_TRUE(s->Shown(s->refs.home));
        EXPECT_FALSE(s->Shown(s->refs.heart));
        EXPECT_FALSE(s->refs.gameManager->leaderBoardCtrl->enabled());
        // Ends this run before the next case replaces the store.
        s.reset();
    }
}

TEST_F(GameFlowTest, PauseSwitchesFlipTheirPairAndHomeBringsTheHomePairInLine) {
    LaunchWithBest(10);
    s->Tap("GameManager.Play");
    EXPECT_FALSE(s->Shown(s->refs.home));
    s->Tap("GameManager.ShowPause");
    ASSERT_TRUE(s->Shown(s->refs.pause));
    ASSERT_TRUE(music().isPlaying());

    s->Tap("GameManager.OffMusic");
    EXPECT_FALSE(music().isPlaying());
    EXPECT_TRUE(s->Shown(s->gm().MusicOff));
    EXPECT_FALSE(s->Shown(s->gm().MusicOn));
    s->Tap("GameManager.OffSound");
    // Sound off shows as a volume of 0 on the effects source, while music off stops its source.
    EXPECT_EQ(effects().volume(), 0.f);
    // The whole text is compared, so the order of the keys and the empty name count too. It is
    // read while the game still runs: a switch saves at once, not at exit.
    EXPECT_EQ(prefs.GetString("zellora_settings"), R"({"onSound":false,"onMusic":false,"namePlayer":""})");
    // The home pair still shows what the scene gave it until HomeBtn runs.
    EXPECT_TRUE(s->gm().MusicOnHome->gameObject().activeSelf());

    s->Tap("GameManager.HomeBtn");
    EXPECT_TRUE(s->Shown(s->refs.home));
    EXPECT_FALSE(s->Shown(s->refs.pause));
    EXPECT_TRUE(s->Shown(s->gm().MusicOffHome));
    EXPECT_FALSE(s->Shown(s->gm().MusicOnHome));
    EXPECT_TRUE(s->Shown(s->gm().SoundOffHome));
    EXPECT_FALSE(s->Shown(s->gm().SoundOnHome));

    // Empties the record of started sounds, so the next take holds only what the music switch
    // starts.
    s->audio.TakeNew();
    s->Tap("GameManager.OnMusicHome");
    EXPECT_TRUE(music().isPlaying());
    const auto started = s->audio.TakeNew();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "backGround");
    EXPECT_TRUE(started[0].loop);
    s->Tap("GameManager.OnSoundHome");
    EXPECT_EQ(effects().volume(), 1.f);
    EXPECT_TRUE(s->Shown(s->gm().SoundOnHome));
}

TEST_F(GameFlowTest, SwitchesSurviveARestartOfTheRun) {
    const auto dir = std::filesystem::temp_directory_path() / "zellora-flow-restart";
    // Clears what an interrupted earlier run may have left, which would otherwise be loaded as
    // this test's settings.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();
    Log log;
    {
        // The block ends the first game and then its store before the file is opened again, so the
        // second run knows the switches only from the file.
        FilePreferenceStore store(path, &log);
        store.SetInt("HighScore", 20);
        TestGame run(OnStore(store));
        run.Tap("GameManager.OffMusicHome");
        run.Tap("GameManager.OffSoundHome");
    }
    FilePreferenceStore store(path, &log);
    TestGame run(OnStore(store));
    EXPECT_FALSE(run.refs.audioManager->musicSource->isPlaying());
    EXPECT_EQ(run.refs.audioManager->SFXSource->volume(), 0.f);
    EXPECT_FALSE(GameConfig::Of(*run.scene).settings.onMusic);
    // The switches were set with the home pair; the pause pair must show the same stored choice.
    run.Tap("GameManager.Play");
    run.Tap("GameManager.ShowPause");
    EXPECT_TRUE(run.Shown(run.gm().MusicOff));
    EXPECT_TRUE(run.Shown(run.gm().SoundOff));
    std::filesystem::remove_all(dir);
}

TEST_F(GameFlowTest, DamagedSettingsStartTheGameWithTheDefaultsAndRewriteThem) {
    // Three kinds of damage: text that does not parse, switches of the wrong type, and a valid
    // object with both switches missing.
    for (const char* stored : {"{not json", R"({"onSound":1,"onMusic":"yes"})", R"({"namePlayer":"Ann"})"}) {
        prefs = MemoryPreferenceStore{};
        prefs.SetString("zellora_settings", stored);
        LaunchWithBest(5);
        EXPECT_TRUE(music().isPlaying()) << stored;
        EXPECT_EQ(effects().volume(), 1.f) << stored;
        const auto text = prefs.GetString("zellora_settings");
        // rfind with position 0 matches only at the start, so this is a prefix test. The name is
        // left open because the third text brings one of its own.
        EXPECT_EQ(text.rfind(R"({"onSound":true,"onMusic":true,"namePlayer":)", 0), 0u) << text;
        s.reset();
    }
}

TEST_F(GameFlowTest, FocusLossStopsTheMusicAndItsReturnRestartsItOnlyIfItWasPlaying) {
    LaunchWithBest(5);
    s->audio.TakeNew();
    s->scene->PushFocus(false);
    s->Frames(2);
    EXPECT_FALSE(music().isPlaying());
    // Losing focus stops the playing but leaves the player's choice alone; otherwise the return
    // could not tell this case from music switched off.
    EXPECT_TRUE(GameConfig::Of(*s->scene).settings.onMusic);
    s->scene->PushFocus(true);
    s->Frames(2);
    EXPECT_TRUE(music().isPlaying());
    const auto started = s->audio.TakeNew();
    ASSERT_EQ(started.size(), 1u) << "the music starts again from its beginning, once";
    EXPECT_EQ(started[0].clip, "backGround");

    // With the music switched off nothing plays when the focus goes, so its return has nothing to
    // restart.
    s->Tap("GameManager.OffMusicHome");
    s->scene->PushFocus(false);
    s->Frames(2);
    s->scene->PushFocus(true);
    s->Frames(2);
    EXPECT_FALSE(music().isPlaying());
    s->Tap("GameManager.OnMusicHome");
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(GameFlowTest, NoSpaceHandsOverToTheRankingPanelAfterTwoSeconds) {
    LaunchWithBest(500);
    s->Tap("GameManager.Play");
    // Written straight to the field, so the stored best stays at 500.
    ScoreManager::Ins(*s->scene)->score = 42;  // a finished game below the best
    s->refs.noSpace->SetActive(true);
    // The two waits lie on either side of the two seconds: 1.95 is still before the hand-over and
    // 1.95 + 0.1 = 2.05 is past it.
    s->Seconds(1.95);
    EXPECT_TRUE(s->Shown(s->refs.noSpace));
    EXPECT_FALSE(s->Shown(s->refs.ranking));
    s->Seconds(0.1);
    EXPECT_FALSE(s->Shown(s->refs.noSpace));
    EXPECT_TRUE(s->Shown(s->refs.ranking));
    EXPECT_TRUE(s->Shown(s->refs.inputRanking));
    // With the name entry shown the table sits at 0; when browsing from home it sits at -54.
    EXPECT_EQ(s->refs.leaderBoard->transform.localPosition, (Vec3{0, 0, 0}));
    EXPECT_TRUE(s->FindButton("LeaderBoardCtrl.PutHighScore")->interactable);
    EXPECT_TRUE(s->gm().leaderBoardCtrl->enabled());
    EXPECT_EQ(RankingScore(), "42");

    // Closing the panel after a lost game opens the game-over panel with the best score.
    s->audio.TakeNew();
    s->Tap("GameManager.CloseRankPanel");
    s->Frames(1);
    EXPECT_FALSE(s->Shown(s->refs.ranking));
    ASSERT_TRUE(s->Shown(s->refs.gameOverPanel));
    EXPECT_EQ(s->refs.gameOverPanel->GetComponent<GameOver>()->bestScore->text, "500");
    const auto sounds = s->audio.TakeNew();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "lose");

    s->Tap("GameOver.Replay");
    EXPECT_FALSE(s->Shown(s->refs.gameOverPanel));
    EXPECT_EQ(ScoreManager::Ins(*s->scene)->score, 0);
    // Browsed from home later, the panel shows the tables without the lost game's score.
    s->Tap("GameManager.ShowPause");
    s->Tap("GameManager.HomeBtn");
    s->Tap("GameManager.ShowRankPanel");
    EXPECT_EQ(RankingScore(), "(not shown)");
    s->Tap("GameManager.CloseRankPanel");
    // A second game over in the same run is silent.
    s->refs.gameOverPanel->SetActive(true);
    s->Frames(1);
    // The last take was before Replay, so an empty list also means that none of the taps since
    // then started a sound.
    EXPECT_TRUE(s->audio.TakeNew().empty());
}

TEST_F(GameFlowTest, BrowsingTheRankingFromHomeHasNoNameEntryAndLeadsNowhereElse) {
    LaunchWithBest(5);
    s->Tap("GameManager.ShowRankPanel");
    EXPECT_TRUE(s->Shown(s->refs.ranking));
    EXPECT_FALSE(s->Shown(s->refs.inputRanking));
    EXPECT_EQ(RankingScore(), "(not shown)") << "no game has ended: no score, not even a 0, beside Best 5 on home";
    EXPECT_EQ(s->refs.leaderBoard->transform.localPosition, (Vec3{0, -54, 0}));
    EXPECT_TRUE(s->gm().leaderBoardCtrl->enabled());
    s->Tap("GameManager.CloseRankPanel");
    EXPECT_FALSE(s->Shown(s->refs.ranking));
    EXPECT_FALSE(s->Shown(s->refs.gameOverPanel));
    EXPECT_TRUE(s->Shown(s->refs.home));
}

TEST_F(GameFlowTest, TheTwoReplaysResetInTheirOwnOrderAndKeepTheComboFields) {
    LaunchWithBest(5);
    std::vector<std::pair<int, int>> panelHidden, heartHidden;
    s->refs.gameOverPanel->AddComponent<HideSpy>()->seen = &panelHidden;
    s->refs.heart->AddComponent<HideSpy>()->seen = &heartHidden;
    // Gives every field a value other than 0, so a reset shows, and activates the three objects
    // first because OnDisable runs only when an active object is hidden.
    auto lose = [&] {
        ScoreManager& sm = *ScoreManager::Ins(*s->scene);
        sm.score = 42;
        sm.totalCombo = 4;
        sm.normal = 2;
        sm.scoreCombo = 120;
        sm.completedLines = 3;
        s->refs.heart->SetActive(true);
        s->refs.ranking->SetActive(true);
        s->refs.gameOverPanel->SetActive(true);
        s->Frames(1);
    };
    lose();
    s->refs.gameOverPanel->GetComponent<GameOver>()->Replay();  // as its button would
    // The game-over panel's own Replay hides itself first, then the heart with the streak reset.
    EXPECT_EQ(panelHidden.back(), (std::pair<int, int>{42, 4}));
    // The streak is already 0 but the score is still 42, so this Replay clears the score only
    // after hiding both objects.
    EXPECT_EQ(heartHidden.back(), (std::pair<int, int>{42, 0}));
    EXPECT_TRUE(s->Shown(s->refs.ranking)) << "it closes only its own panel";

    lose();
    s->gm().Replay();
    // The game manager's Replay resets the score before it hides anything.
    EXPECT_EQ(heartHidden.back(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(panelHidden.back(), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(s->Shown(s->refs.ranking));
    // The second lose() set these to 2, 120 and 3 again, so a value other than 0 means the game
    // manager's Replay left them alone. Of the combo fields only totalCombo was seen to go to 0.
    for (int combo : {ScoreManager::Ins(*s->scene)->normal, ScoreManager::Ins(*s->scene)->scoreCombo, ScoreManager::Ins(*s->scene)->completedLines})
        EXPECT_NE(combo, 0);
}

TEST_F(GameFlowTest, RateOpensTheConfiguredStorePageThroughTheUrlOpener) {
    DeploymentSettings d;
    d.storeBaseUrl = "https://store.example/store/apps/details?id=";
    d.appIdentifier = "org.example.blocks";
    // A stored best opens home instead of the tutorial.
    prefs.SetInt("HighScore", 3);
    Launch(d);
    s->Tap("Rate.OpenAppOnGooglePlay");
    ASSERT_EQ(s->url.opened.size(), 1u);
    // The address is the base and the identifier joined as they are, so the base has to end in
    // "id=".
    EXPECT_EQ(s->url.opened[0], "https://store.example/store/apps/details?id=org.example.blocks");
}

// Play with a game that could go on asks first: continue it, or start anew. Replay on the
// pause panel asks too while a game is under way; with nothing to lose both start at once.
TEST_F(GameFlowTest, PlayAndReplayAskBeforeEndingAGameThatCouldGoOn) {
    LaunchWithBest(5);
    s->Tap("GameManager.Play");
    EXPECT_FALSE(s->Shown(s->refs.newGameAsk)) << "a fresh start has nothing to lose";
    // One single-cell piece placed on the empty board is enough to make a game worth asking about.
    s->Give(0, MakeShape({"#"}));
    s->Drag(0, 4, 4);
    // Kept as a value to compare with, so the test does not depend on how many points a placement
    // earns.
    const int score = s->score().score;
    ASSERT_GT(score, 0);

    s->Tap("GameManager.ShowPause");
    // The name must match the button's handler letter for letter, in this spelling.
    s->Tap("GameManager.Repaly");
    ASSERT_TRUE(s->Shown(s->refs.newGameAsk));
    s->Tap("NewGameAsk.KeepGame");
    EXPECT_FALSE(s->Shown(s->refs.newGameAsk));
    EXPECT_TRUE(s->Shown(s->refs.pause)) << "keeping the game leaves the pause panel as it was";
    EXPECT_EQ(s->score().score, score);

    s->Tap("GameManager.HomeBtn");
    s->Tap("GameManager.Play");
    ASSERT_TRUE(s->Shown(s->refs.newGameAsk));
    s->Tap("NewGameAsk.KeepGame");  // continue
    EXPECT_FALSE(s->Shown(s->refs.home));
    EXPECT_EQ(s->score().score, score);
    // The one placed cell is still there, so continuing keeps the board as well as the score.
    EXPECT_EQ(s->OccupiedCount(), 1);

    s->Tap("GameManager.ShowPause");
    s->Tap("GameManager.HomeBtn");
    s->Tap("GameManager.Play");
    s->Tap("NewGameAsk.StartAnew");
    EXPECT_FALSE(s->Shown(s->refs.home));
    EXPECT_EQ(s->score().score, 0);
    EXPECT_EQ(s->OccupiedCount(), 0);
}

// Home shows the best score to beat; a first launch has none to show.
TEST_F(GameFlowTest, HomeShowsTheBestScore) {
    LaunchWithBest(2620);
    const Text* best = s->refs.home->FindChild("BestScore")->GetComponent<Text>();
    EXPECT_EQ(best->text, "Best 2620");
    // Removes the key rather than storing 0, which is the state of a first launch.
    prefs.DeleteKey("HighScore");
    Launch();
    // Looked up again because `best` belongs to the first launch's home. The label is empty, not
    // "Best 0".
    EXPECT_EQ(s->refs.home->FindChild("BestScore")->GetComponent<Text>()->text, "");
}
