// The screen switchboard: chooses tutorial or main game at launch and handles the home,
// pause, ranking and game-over buttons and the eight music and sound switches.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class DailyChallenge;
class GameKeeper;

class GameManager : public Behaviour<GameManager> {
public:
    // The game's switchboard: the first that started; cleared when it is destroyed.
    static GameManager*& Ins(Scene& scene);

    GameObject* Pause = nullptr;
    GameObject* MainGame = nullptr;
    GameObject* InstructionGame = nullptr;
    GameObject* Home = nullptr;
    GameObject* Ranking = nullptr;
    GameObject* InputRanking = nullptr;
    GameObject* LeaderBoard = nullptr;
    GameObject* GameOverPanel = nullptr;
    Button* MusicOn = nullptr;
    Button* MusicOff = nullptr;
    Button* SoundOn = nullptr;
    Button* SoundOff = nullptr;
    Button* SoundOffHome = nullptr;
    Button* SoundOnHome = nullptr;
    Button* MusicOffHome = nullptr;
    Button* MusicOnHome = nullptr;
    bool checkInstr = true;
    bool checkMain = false;
    Image* Heart = nullptr;
    // The leaderboard screen's controller on this object: off from wake-up until first needed.
    Component* leaderBoardCtrl = nullptr;
    // The keeper of the main game, and the home screen's control that continues it: shown
    // while there is a game to continue.
    GameKeeper* keeper = nullptr;
    Button* continueBtn = nullptr;
    // The daily challenge, which lends the board to its own keeper: every new main game
    // and the main game's Continue take the board back first.
    DailyChallenge* daily = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Play();
    // Play, recording into `dailyKeeper`: the daily challenge's game on the main board.
    void PlayDaily(GameKeeper* dailyKeeper);
    // Home screen: back to the kept game (or the one left for the home screen).
    void Continue();
    void Repaly();
    void Replay();
    void HomeBtn();
    void ShowPause();
    void ExitPause();
    void ShowRankPanel();
    void CloseRankPanel();
    void OnMusic();
    void OffMusic();
    void OnSound();
    void OffSound();
    void OnMusicHome();
    void OffMusicHome();
    void OnSoundHome();
    void OffSoundHome();
    void EnableLeaderBoard();
    void DisableLeaderBoard();

    // The two settings the switches change.
    enum class Setting { Music, Sound };

private:
    // The shared steps of Play and Repaly before they close their panel.
    void StartRun(GameKeeper* recorder);
    void LeaveDaily();
    void CoverTutorialHand();
    void ResetScoreAndHeart();
    void ShowContinue();
    // Turns `setting` on or off and shows the switch face that says so: `onFace` while
    // it is on, `offFace` while it is off.
    void SetSwitch(Setting setting, bool on, Button* onFace, Button* offFace);
    // Shows the faces of a panel's two switches as the stored settings say.
    void ShowSwitches(Button* musicOn, Button* musicOff, Button* soundOn, Button* soundOff);
};

}  // namespace zel
