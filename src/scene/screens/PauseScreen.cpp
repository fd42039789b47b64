// The pause button in the top bar and the pause panel it opens: resume, replay, home,
// settings, music and sound.
#include "scene/screens/ScreenBuilder.h"

#include "game/home/GameManager.h"
#include "game/home/NewGameAsk.h"
#include "game/home/SettingsPanel.h"

namespace zel {

// Puts the pause button in the top bar and fills refs.pause with the panel it opens, leaving that
// object's active state as it was. Each press goes to a manager through a copied pointer, so the
// managers have to exist first and outlive the buttons. The game manager is already needed while
// building, because SwitchPair writes the switch buttons into its fields.
void BuildPauseScreen(ScreenBuilder& b, const ScreenManagers& m) {
    Scene& scene = b.scene;
    GameSceneRefs& refs = b.refs;
    GameManager* gm = m.gameManager;
    NewGameAsk* ask = m.newGameAsk;
    SettingsPanel* settings = m.settingsPanel;

    // The pause button in the top bar.
    b.MakeButton(refs.topBar, "PauseButton", {-440, 820}, {140, 140}, "button", "iconPause", "", 48,
                 "GameManager.ShowPause", [gm] { gm->ShowPause(); });

    // Pause panel.
    GameObject* panel = b.Panel(refs.pause, {820, 1080});
    AddLabel(scene, panel, "Title", {0, 410}, {700, 120}, N_("Paused"), 84, false, kWhite);
    b.MakeButton(panel, "SettingsButton", {320, 410}, {110, 110}, "button", "iconGear", "", 48,
                 "SettingsPanel.ShowSettings", [settings] { settings->ShowSettings(); });
    b.MakeButton(panel, "ResumeButton", {0, 220}, {520, 150}, "buttonGreen", "iconPlay", N_("Resume"), 64,
                 "GameManager.ExitPause", [gm] { gm->ExitPause(); });
    // Goes through ask rather than gm, so that the question can come before a running game is
    // ended.
    b.MakeButton(panel, "ReplayButton", {0, 40}, {520, 150}, "button", "iconReplay", N_("Replay"), 64,
                 "GameManager.Repaly", [ask] { ask->Repaly(); });
    b.MakeButton(panel, "HomeButton", {0, -140}, {520, 150}, "button", "iconHome", N_("Home"), 64,
                 "GameManager.HomeBtn", [gm] { gm->HomeBtn(); });
    // The On button carries the OffMusic handler, since a press flips the state being shown. The
    // two pairs sit side by side: 316 wide at -165 and 165, they leave a gap of 14 between -7 and
    // 7.
    b.SwitchPair(panel, "Music", {-165, -360}, {316, 140}, "iconMusicOn", "iconMusicOff", N_("Music"), gm->MusicOn,
                 gm->MusicOff, "GameManager.OffMusic", [gm] { gm->OffMusic(); }, "GameManager.OnMusic",
                 [gm] { gm->OnMusic(); });
    b.SwitchPair(panel, "Sound", {165, -360}, {316, 140}, "iconSoundOn", "iconSoundOff", N_("Sound"), gm->SoundOn,
                 gm->SoundOff, "GameManager.OffSound", [gm] { gm->OffSound(); }, "GameManager.OnSound",
                 [gm] { gm->OnSound(); });
}

}  // namespace zel
