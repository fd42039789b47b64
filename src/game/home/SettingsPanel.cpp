#include "game/home/SettingsPanel.h"

#include "engine/scene.h"

namespace zel {

void SettingsPanel::Awake() {
    if (scene().services().prefs) look_ = LookSettings::Load(*scene().services().prefs, scene().services().log);
    look_.ApplyTo(scene().view());
    Changed();
}

void SettingsPanel::ShowSettings() {
    if (Panel) Panel->SetActive(true);
}

void SettingsPanel::CloseSettings() {
    if (Panel) Panel->SetActive(false);
}

void SettingsPanel::TogglePatterns() { Toggle(&LookSettings::colourPatterns); }
void SettingsPanel::ToggleContrast() { Toggle(&LookSettings::highContrast); }
void SettingsPanel::ToggleMotion() { Toggle(&LookSettings::reducedMotion); }
void SettingsPanel::ToggleCues() { Toggle(&LookSettings::spokenCues); }

void SettingsPanel::Toggle(bool LookSettings::*choice) {
    look_.*choice = !(look_.*choice);
    if (scene().services().prefs) look_.Save(*scene().services().prefs);
    Changed();
}

void SettingsPanel::Changed() {
    look_.ApplyTo(scene().view());
    ShowSwitch(patternsButton, "Colour patterns", look_.colourPatterns);
    ShowSwitch(contrastButton, "High contrast", look_.highContrast);
    ShowSwitch(motionButton, "Reduced motion", look_.reducedMotion);
    ShowSwitch(cuesButton, "Spoken cues", look_.spokenCues);
}

void SettingsPanel::ShowSwitch(Button* button, const std::string& label, bool on) const {
    if (!button) return;
    GameObject& o = button->gameObject();
    if (auto* img = o.GetComponent<Image>(); img && onPicture && offPicture) img->sprite = on ? onPicture : offPicture;
    if (auto* text = o.GetComponentInChildren<Text>()) text->text = label + (on ? ": On" : ": Off");
}

}  // namespace zel
