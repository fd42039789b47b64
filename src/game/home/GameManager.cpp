// The screen switchboard: launch choice between tutorial and main game, new games from the
// home, pause and ranking panels, the ranking panel, and the music and sound switches.
#include "game/home/GameManager.h"

#include "engine/prefs.h"
#include "engine/scene.h"
#include "game/config/GameSettings.h"
#include "game/events/GameEvents.h"
#include "game/grid/Grid.h"
#include "game/home/AudioManager.h"
#include "game/instruction/GridInstruc.h"
#include "game/record/GameKeeper.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/score/ScoreManager.h"

namespace zel {

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
}  // namespace

void GameManager::Awake() {
    GameConfig::Init(*scene().services().prefs, scene().services().log);
    DisableLeaderBoard();
}

void GameManager::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void GameManager::Start() {
    Show(Heart, false);
    if (!Ins) Ins = this;
    const int best = scene().services().prefs->GetInt("HighScore", 0);
    if (best < 1) {
        checkMain = false;
        Show(MainGame, false);
        Show(InstructionGame, true);
    } else {
        checkMain = true;
        Show(MainGame, true);
        Show(InstructionGame, false);
        checkInstr = true;
    }
    ShowContinue();
}

void GameManager::ShowContinue() {
    Show(ContinueBtn, checkMain && keeper && keeper->CanContinue());
}

void GameManager::Continue() {
    if (keeper) keeper->Continue();
    Show(Home, false);
    Show(ContinueBtn, false);
}

void GameManager::StartRun() {
    if (checkMain && keeper) keeper->NewGame(true);
    if (checkMain) {
        if (Grid::Ins) Grid::Ins->ResetGrid();
    } else if (GridInstruc::Ins) {
        GridInstruc::Ins->ResetGrid();
    }
    if (!checkInstr && GridInstruc::Ins) {
        // A step routine still waiting would paint a later step over the restarted first one.
        GridInstruc::Ins->CancelPendingSteps();
        GridInstruc::Ins->checkInstr1 = true;
        Show(GridInstruc::Ins->hand, true);
        GridInstruc::Ins->Instruction1();
        if (ShapeStorageInstr::Ins) ShapeStorageInstr::Ins->i = 0;
    }
    GameEvents::RequestNewShape.Raise();
}

void GameManager::ResetScoreAndHeart() {
    ScoreManager::Ins->score = 0;
    ScoreManager::Ins->ShowScore(0);
    ScoreManager::Ins->totalCombo = 0;
    Show(Heart, false);
}

void GameManager::Play() {
    StartRun();
    Show(Home, false);
    ResetScoreAndHeart();
}

void GameManager::Repaly() {
    StartRun();
    Show(Pause, false);
    ResetScoreAndHeart();
}

void GameManager::Replay() {
    if (keeper) keeper->NewGame(true);
    if (Grid::Ins) Grid::Ins->ResetGrid();
    GameEvents::RequestNewShape.Raise();
    ScoreManager::Ins->totalCombo = 0;
    ScoreManager::Ins->score = 0;
    ScoreManager::Ins->ShowScore(0);
    Show(Heart, false);
    Show(Ranking, false);
    Show(GameOverPanel, false);
}

void GameManager::HomeBtn() {
    Show(Home, true);
    Show(Pause, false);
    const GameSettings& s = GameConfig::settings();
    Show(MusicOffHome, !s.onMusic);
    Show(MusicOnHome, s.onMusic);
    Show(SoundOffHome, !s.onSound);
    Show(SoundOnHome, s.onSound);
    ShowContinue();
}

void GameManager::ShowPause() {
    Show(Pause, true);
    const GameSettings& s = GameConfig::settings();
    Show(MusicOff, !s.onMusic);
    Show(MusicOn, s.onMusic);
    Show(SoundOff, !s.onSound);
    Show(SoundOn, s.onSound);
}

void GameManager::ExitPause() { Show(Pause, false); }

void GameManager::ShowRankPanel() {
    EnableLeaderBoard();
    Show(Ranking, true);
    if (LeaderBoard) LeaderBoard->transform.localPosition = {0, -54, 0};
    Show(InputRanking, false);
}

void GameManager::CloseRankPanel() { Show(Ranking, false); }

void GameManager::EnableLeaderBoard() {
    if (leaderBoardCtrl) leaderBoardCtrl->SetEnabled(true);
}

void GameManager::DisableLeaderBoard() {
    if (leaderBoardCtrl) leaderBoardCtrl->SetEnabled(false);
}

void GameManager::OnMusic() {
    AudioManager::Ins->PlayMusic();
    Show(MusicOff, false);
    Show(MusicOn, true);
}

void GameManager::OffMusic() {
    AudioManager::Ins->StopMusic();
    Show(MusicOn, false);
    Show(MusicOff, true);
}

void GameManager::OnSound() {
    AudioManager::Ins->OpenFSX();
    Show(SoundOff, false);
    Show(SoundOn, true);
}

void GameManager::OffSound() {
    AudioManager::Ins->StopFSX();
    Show(SoundOn, false);
    Show(SoundOff, true);
}

void GameManager::OnMusicHome() {
    AudioManager::Ins->PlayMusic();
    Show(MusicOffHome, false);
    Show(MusicOnHome, true);
}

void GameManager::OffMusicHome() {
    AudioManager::Ins->StopMusic();
    Show(MusicOnHome, false);
    Show(MusicOffHome, true);
}

void GameManager::OnSoundHome() {
    AudioManager::Ins->OpenFSX();
    Show(SoundOffHome, false);
    Show(SoundOnHome, true);
}

void GameManager::OffSoundHome() {
    AudioManager::Ins->StopFSX();
    Show(SoundOnHome, false);
    Show(SoundOffHome, true);
}

}  // namespace zel
