// The look settings read from and written to "zellora_look" (a value that is not a boolean
// keeps its default, with an error line), and applied to the view options.
#include "game/config/LookSettings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"

namespace zel {

// Converts the look record between its JSON text and the struct, and hands its flags to the view.
// Load starts from the defaults and overwrites only members of the right type, without writing to
// the store. Save replaces the whole stored text with ToJson's, so keys unknown to this struct are
// dropped.
LookSettings LookSettings::Load(PreferenceStore& prefs, Log* log) {
    LookSettings s;
    if (!prefs.HasKey(SAVE_KEY)) return s;
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // catches, instead of throwing.
    const auto doc = nlohmann::json::parse(prefs.GetString(SAVE_KEY), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (log) log->Error("settings: stored \"zellora_look\" is not a JSON object; using the defaults");
        return s;
    }
    // A missing key returns silently; a number such as 1 is not accepted as true.
    auto readBool = [&](const char* key, bool& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else if (log)
            log->Error(std::string("settings: \"") + key + "\" in \"zellora_look\" is not a boolean; using the default");
    };
    readBool("colourPatterns", s.colourPatterns);
    readBool("highContrast", s.highContrast);
    readBool("reducedMotion", s.reducedMotion);
    if (auto it = doc.find("language"); it != doc.end()) {
        // Any string is taken as it stands, without checking that the game has that language.
        if (it->is_string())
            s.language = it->get<std::string>();
        else if (log)
            log->Error("settings: \"language\" in \"zellora_look\" is not a text; using the device's language");
    }
    readBool("spokenCues", s.spokenCues);
    return s;
}

std::string LookSettings::ToJson() const {
    nlohmann::ordered_json doc;
    doc["colourPatterns"] = colourPatterns;
    doc["highContrast"] = highContrast;
    doc["reducedMotion"] = reducedMotion;
    // Leaving the key out keeps "no choice" distinct in the store; Load then leaves `language`
    // empty.
    if (!language.empty()) doc["language"] = language;
    doc["spokenCues"] = spokenCues;
    return doc.dump();
}

void LookSettings::Save(PreferenceStore& prefs) const {
    prefs.SetString(SAVE_KEY, ToJson());
    prefs.Save();
}

// Copies the four flags only; `language` is not part of what the view receives.
void LookSettings::ApplyTo(ViewOptions& view) const {
    view.colourMarks = colourPatterns;
    view.highContrast = highContrast;
    view.reducedMotion = reducedMotion;
    view.spokenCues = spokenCues;
}

}  // namespace zel
