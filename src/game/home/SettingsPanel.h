// The settings panel, opened from the home screen and the pause panel: four switches for
// how the game is shown (colour patterns, high contrast, reduced motion, spoken cues) and
// the language, each saved at once and applied at once, and loaded at launch before
// anything is drawn.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/config/LookSettings.h"

namespace zel {

class SettingsPanel : public Behaviour<SettingsPanel> {
public:
    GameObject* panel = nullptr;  // the panel's area, shown over whatever opened it
    // Each switch is one button; its picture and label say whether the choice is on.
    Button* patternsButton = nullptr;
    Button* contrastButton = nullptr;
    Button* motionButton = nullptr;
    Button* languageButton = nullptr;  // steps to the next language
    Button* cuesButton = nullptr;
    const Sprite* onPicture = nullptr;
    const Sprite* offPicture = nullptr;

    void Awake() override;

    void ShowSettings();
    void CloseSettings();
    void TogglePatterns();
    void ToggleContrast();
    void ToggleMotion();
    void NextLanguage();
    // Speaks `code` ("de", "pt-BR"...) from now on and keeps it; a language the game does
    // not have changes nothing.
    void SetLanguage(const std::string& code);
    void Update() override;
    void ToggleCues();

    const LookSettings& look() const { return look_; }

private:
    LookSettings look_;
    std::string waitingFor_;  // a language whose catalogue has not come yet
    unsigned shownIn_ = 0;

    void Toggle(bool LookSettings::*choice);
    void Speak(const std::string& code);
    void Changed();
    // `label` is shown as it is, or translated when `translate`.
    void ShowSwitch(Button* button, bool on, const std::string& label, bool translate) const;
};

}  // namespace zel
