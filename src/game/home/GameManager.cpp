// The screen switchboard: launch choice between tutorial and main game, new games from the
// home, pause and ranking panels, the ranking panel, and the music and sound switches.
#include "game/home/GameManager.h"

#include "engine/prefs.h"
#include "engine/scene.h"
#include "game/common/GameContext.h"
#include "game/config/GameSettings.h"
#include "game/events/GameEvents.h"
#include "game/home/DailyChallenge.h"
#include "game/grid/Grid.h"
#include "game/home/AudioManager.h"
#include "game/instruction/GridInstruc.h"
#include "game/record/GameKeeper.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/score/ScoreManager.h"

namespace zel {

// Moves the player between home, pause, ranking and play by switching game objects on and off.
// Start picks the tutorial or the main board and keeps the choice in checkMain, which later
// decides which grid a new run resets, whether a keeper records it and whether the continue
// control may show. Play, PlayDaily and Repaly share StartRun and then clear the score, while
// Replay carries out its own sequence for the main board.
GameManager*& GameManager::Ins(Scene& scene) { return GameContext::Of(scene).Ins<GameManager>(); }

namespace {
// An unassigned panel is skipped, so callers need no null check of their own.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
}  // namespace

void GameManager::Awake() {
    GameConfig::Of(scene()).Init(*scene().services().prefs, scene().services().log);
    DisableLeaderBoard();
}

void GameManager::OnDestroy() {
    // Only the registered manager empties the slot; destroying a second one must leave the first
    // in place.
    if (Ins(scene()) == this) Ins(scene()) = nullptr;
}

void GameManager::Start() {
    Show(Heart, false);
    if (!Ins(scene())) Ins(scene()) = this;
    // A missing entry reads as 0 and leads to the tutorial; a stored best of 1 is already enough
    // for the main game.
    const int best = scene().services().prefs->GetInt("HighScore", 0);
    if (best < 1) {
        checkMain = false;
        Show(MainGame, false);
        Show(InstructionGame, true);
        // Relies on checkMain being false by now, since the call returns at once for the main
        // game.
        CoverTutorialHand();
    } else {
        checkMain = true;
        Show(MainGame, true);
        Show(InstructionGame, false);
        checkInstr = true;
    }
    ShowContinue();
}

void GameManager::ShowContinue() {
    // Stays hidden in the tutorial even if the keeper holds a game.
    Show(continueBtn, checkMain && keeper && keeper->CanContinue());
}

void GameManager::LeaveDaily() {
    if (daily) daily->LeaveDaily();
}

void GameManager::Continue() {
    LeaveDaily();
    if (keeper) keeper->Continue();
    Show(Home, false);
    // HomeBtn asks the keeper afresh on the next return to the home screen.
    Show(continueBtn, false);
}

void GameManager::StartRun(GameKeeper* recorder) {
    // The recorder is told before the grid is reset and shapes are requested. A tutorial run
    // leaves it untouched.
    if (checkMain && recorder) recorder->NewGame(true);
    if (checkMain) {
        if (Grid::Ins(scene())) Grid::Ins(scene())->ResetGrid();
    } else if (GridInstruc::Ins(scene())) {
        GridInstruc::Ins(scene())->ResetGrid();
    }
    // The tutorial clears checkInstr when its score reaches 63 and sets it again above 186, so
    // this branch restarts a lesson left between those points.
    if (!checkInstr && GridInstruc::Ins(scene())) {
        // A step routine still waiting would paint a later step over the restarted first one.
        GridInstruc::Ins(scene())->CancelPendingSteps();
        // The cancelled routine would have reopened the board to drops, so that has to be done
        // here instead.
        GridInstruc::Ins(scene())->checkInstr1 = true;
        Show(GridInstruc::Ins(scene())->hand, true);
        GridInstruc::Ins(scene())->Instruction1();
        if (ShapeStorageInstr::Ins(scene())) ShapeStorageInstr::Ins(scene())->i = 0;
    }
    // Callers reset score and streak after this returns, so a subscriber may still see the last
    // game's values.
    GameEvents::Of(scene()).RequestNewShape.Raise();
}

// Expects a ScoreManager in the scene. In the tutorial a score of 0 also selects the first step's
// gap again, because GridInstruc derives its target cells from the score.
void GameManager::ResetScoreAndHeart() {
    ScoreManager::Ins(scene())->score = 0;
    ScoreManager::Ins(scene())->ShowScore(0);
    ScoreManager::Ins(scene())->totalCombo = 0;
    Show(Heart, false);
}

void GameManager::Play() {
    LeaveDaily();
    StartRun(keeper);
    Show(Home, false);
    ResetScoreAndHeart();
}

// Does not call LeaveDaily as Play does, because the run being started is the daily one.
void GameManager::PlayDaily(GameKeeper* dailyKeeper) {
    StartRun(dailyKeeper);
    Show(Home, false);
    ResetScoreAndHeart();
}

void GameManager::Repaly() {
    LeaveDaily();
    StartRun(keeper);
    Show(Pause, false);
    ResetScoreAndHeart();
}

// Restarts the main keeper and main grid directly, without consulting checkMain or touching the
// tutorial board.
void GameManager::Replay() {
    LeaveDaily();
    if (keeper) keeper->NewGame(true);
    if (Grid::Ins(scene())) Grid::Ins(scene())->ResetGrid();
    GameEvents::Of(scene()).RequestNewShape.Raise();
    ScoreManager::Ins(scene())->totalCombo = 0;
    ScoreManager::Ins(scene())->score = 0;
    ScoreManager::Ins(scene())->ShowScore(0);
    Show(Heart, false);
    Show(Ranking, false);
    Show(GameOverPanel, false);
}

// SetSwitch repaints only the pair it is given, so each panel takes its faces from the settings
// whenever it opens.
void GameManager::ShowSwitches(Button* musicOn, Button* musicOff, Button* soundOn, Button* soundOff) {
    const GameSettings& s = GameConfig::Of(scene()).settings;
    Show(musicOff, !s.onMusic);
    Show(musicOn, s.onMusic);
    Show(soundOff, !s.onSound);
    Show(soundOn, s.onSound);
}

// The home screen covers the tutorial board: the hand would travel unseen behind Play and
// keep the window redrawing. Play shows it again with the first step.
void GameManager::CoverTutorialHand() {
    if (checkMain || !GridInstruc::Ins(scene())) return;
    GridInstruc::Ins(scene())->CancelPendingSteps();  // a step due soon would show the hand again
    Show(GridInstruc::Ins(scene())->hand, false);
}

void GameManager::HomeBtn() {
    Show(Home, true);
    CoverTutorialHand();
    Show(Pause, false);
    ShowSwitches(MusicOnHome, MusicOffHome, SoundOnHome, SoundOffHome);
    ShowContinue();
}

void GameManager::ShowPause() {
    Show(Pause, true);
    ShowSwitches(MusicOn, MusicOff, SoundOn, SoundOff);
}

void GameManager::ExitPause() { Show(Pause, false); }

void GameManager::ShowRankPanel() {
    EnableLeaderBoard();
    Show(Ranking, true);
    // The tables sit at -54 while the name entry is hidden; NoSpace moves them to 0 when it shows
    // the entry.
    if (LeaderBoard) LeaderBoard->transform.localPosition = {0, -54, 0};
    Show(InputRanking, false);
}

// Hides the panel only; the leaderboard controller stays enabled.
void GameManager::CloseRankPanel() { Show(Ranking, false); }

void GameManager::EnableLeaderBoard() {
    if (leaderBoardCtrl) leaderBoardCtrl->SetEnabled(true);
}

void GameManager::DisableLeaderBoard() {
    if (leaderBoardCtrl) leaderBoardCtrl->SetEnabled(false);
}

void GameManager::SetSwitch(Setting setting, bool on, Button* onFace, Button* offFace) {
    AudioManager* am = AudioManager::Ins(scene());
    if (setting == Setting::Music) {
        if (on) am->PlayMusic();
        else am->StopMusic();
    } else {
        if (on) am->OpenFSX();
        else am->StopFSX();
    }
    // The face going away is hidden before the other one shows.
    Show(on ? offFace : onFace, false);
    Show(on ? onFace : offFace, true);
}

// The name gives the state being set, not the face that was showing: OnMusic passes true, so
// MusicOff is hidden and MusicOn appears.
void GameManager::OnMusic() { SetSwitch(Setting::Music, true, MusicOn, MusicOff); }
void GameManager::OffMusic() { SetSwitch(Setting::Music, false, MusicOn, MusicOff); }
void GameManager::OnSound() { SetSwitch(Setting::Sound, true, SoundOn, SoundOff); }
void GameManager::OffSound() { SetSwitch(Setting::Sound, false, SoundOn, SoundOff); }
void GameManager::OnMusicHome() { SetSwitch(Setting::Music, true, MusicOnHome, MusicOffHome); }
void GameManager::OffMusicHome() { SetSwitch(Setting::Music, false, MusicOnHome, MusicOffHome); }
void GameManager::OnSoundHome() { SetSwitch(Setting::Sound, true, SoundOnHome, SoundOffHome); }
void GameManager::OffSoundHome() { SetSwitch(Setting::Sound, false, SoundOnHome, SoundOffHome); }

}  // namespace zel
