// The settings panel: the look and the language (the player's, else the device's) taken in
// before anything is drawn; each switch and language change saved and applied at once.
#include "game/home/SettingsPanel.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "game/config/Languages.h"

namespace zel {

void SettingsPanel::Awake() {
    if (scene().services().prefs) look_ = LookSettings::Load(*scene().services().prefs, scene().services().log);
    look_.ApplyTo(scene().view());
    // The language is in place before anything is drawn: the one picked here, else the device's.
    std::string code = MatchLanguage(look_.language);
    if (code.empty()) code = PickLanguage(scene().services().systemLanguages);
    Speak(code);
    Changed();
}

void SettingsPanel::Update() {
    // A catalogue still on its way is taken in the first frame after it came: the page
    // runs a frame when its fetch ends (and none while idle, so this costs nothing then).
    if (!waitingFor_.empty()) Speak(waitingFor_);
    if (shownIn_ != scene().language().version()) Changed();
}

void SettingsPanel::ShowSettings() {
    if (panel) panel->SetActive(true);
}

void SettingsPanel::CloseSettings() {
    if (panel) panel->SetActive(false);
}

void SettingsPanel::TogglePatterns() { Toggle(&LookSettings::colourPatterns); }
void SettingsPanel::ToggleContrast() { Toggle(&LookSettings::highContrast); }
void SettingsPanel::ToggleMotion() { Toggle(&LookSettings::reducedMotion); }
void SettingsPanel::ToggleCues() { Toggle(&LookSettings::spokenCues); }

void SettingsPanel::NextLanguage() {
    const auto& all = GameLanguages();
    const std::string now = waitingFor_.empty() ? scene().language().code() : waitingFor_;
    std::size_t k = 0;
    while (k < all.size() && now != all[k].code) ++k;
    SetLanguage(all[k < all.size() ? (k + 1) % all.size() : 0].code);
}

void SettingsPanel::SetLanguage(const std::string& code) {
    const std::string game = MatchLanguage(code);
    if (game.empty()) return;
    look_.language = game;
    if (scene().services().prefs) look_.Save(*scene().services().prefs);
    Speak(game);
    Changed();
}

void SettingsPanel::Speak(const std::string& code) {
    Language language;
    const bool there = LoadLanguage(code, scene().services(), scene().services().log, language);
    if (!there && waitingFor_ != code && scene().services().log)
        scene().services().log->Info("language: no catalogue of \"" + code + "\" yet; English until it comes");
    waitingFor_ = there ? std::string() : code;
    if (there && language.code() != scene().language().code()) scene().language().Switch(std::move(language));
}

// The pointer to member picks the field, so all three switches share the same order: flip, save,
// show.
void SettingsPanel::Toggle(bool LookSettings::*choice) {
    look_.*choice = !(look_.*choice);
    if (scene().services().prefs) look_.Save(*scene().services().prefs);
    Changed();
}

void SettingsPanel::Changed() {
    look_.ApplyTo(scene().view());
    const Language& language = scene().language();
    shownIn_ = language.version();
    // The switches' labels are their English texts, shown translated, so a reader can tell
    // their state in any language.
    ShowSwitch(patternsButton, look_.colourPatterns, look_.colourPatterns ? N_("Colour patterns: On") : N_("Colour patterns: Off"), true);
    ShowSwitch(contrastButton, look_.highContrast, look_.highContrast ? N_("High contrast: On") : N_("High contrast: Off"), true);
    ShowSwitch(motionButton, look_.reducedMotion, look_.reducedMotion ? N_("Reduced motion: On") : N_("Reduced motion: Off"), true);
    ShowSwitch(cuesButton, look_.spokenCues, look_.spokenCues ? N_("Spoken cues: On") : N_("Spoken cues: Off"), true);
    std::string name = language.code();
    for (const GameLanguage& l : GameLanguages())
        if (name == l.code) name = l.name;
    ShowSwitch(languageButton, true, FillIn(language.Tr(N_("Language: %s")), name), false);
}

void SettingsPanel::ShowSwitch(Button* button, bool on, const std::string& label, bool translate) const {
    if (!button) return;
    GameObject& o = button->gameObject();
    if (auto* img = o.GetComponent<Image>(); img && onPicture && offPicture) img->sprite = on ? onPicture : offPicture;
    if (auto* text = o.GetComponentInChildren<Text>()) text->text = label, text->translate = translate;
}

}  // namespace zel
