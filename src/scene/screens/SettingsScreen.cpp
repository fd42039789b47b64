// The settings panel over the home screen and the pause panel that open it: the look's
// switches and the language.
#include "scene/screens/ScreenBuilder.h"

#include "game/home/SettingsPanel.h"

namespace zel {

void BuildSettingsScreen(ScreenBuilder& b, const ScreenManagers& m) {
    Scene& scene = b.scene;
    const GameArt& art = b.art;
    GameSceneRefs& refs = b.refs;
    SettingsPanel* settings = m.settingsPanel;

    GameObject* area = MakeRect(scene, "Settings", refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
    // A little bigger than the pause panel it covers, and over home tall enough to cover
    // the Continue control wholly rather than cut across it.
    GameObject* panel = b.Panel(area, {940, 1220});
    AddLabel(scene, panel, "Title", {0, 490}, {700, 120}, N_("Settings"), 84, false, kWhite);
    // Five switches a step of 150 apart, each 125 high, over the Done control.
    auto toggle = [&](const char* name, float y, const std::string& operation, void (SettingsPanel::*op)()) {
        return b.MakeButton(panel, name, {0, y}, {740, 125}, "buttonGrey", nullptr, " ", 52, operation,
                            [settings, op] { (settings->*op)(); });
    };
    settings->patternsButton = toggle("PatternsButton", 330, "SettingsPanel.TogglePatterns", &SettingsPanel::TogglePatterns);
    settings->contrastButton = toggle("ContrastButton", 180, "SettingsPanel.ToggleContrast", &SettingsPanel::ToggleContrast);
    settings->motionButton = toggle("MotionButton", 30, "SettingsPanel.ToggleMotion", &SettingsPanel::ToggleMotion);
    settings->cuesButton = toggle("CuesButton", -120, "SettingsPanel.ToggleCues", &SettingsPanel::ToggleCues);
    settings->languageButton = toggle("LanguageButton", -270, "SettingsPanel.NextLanguage", &SettingsPanel::NextLanguage);
    b.MakeButton(panel, "DoneButton", {0, -450}, {400, 130}, "buttonGreen", nullptr, N_("Done"), 64,
                 "SettingsPanel.CloseSettings", [settings] { settings->CloseSettings(); });
    settings->panel = area;
    settings->onPicture = art.Get("button");
    settings->offPicture = art.Get("buttonGrey");
    area->SetActive(false);
    refs.settings = area;
}

}  // namespace zel
