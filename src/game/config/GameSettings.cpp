// The player's persistent choices: read from and written to the preference store as JSON
// text, once per run.
#include "game/config/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"

namespace zel {

GameSettings GameSettings::Load(PreferenceStore& prefs, Log* log) {
    GameSettings s;
    if (!prefs.HasKey(SAVE_KEY)) return s;
    const std::string text = prefs.GetString(SAVE_KEY);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (log) log->Error("settings: stored \"zellora_settings\" is not a JSON object; using the defaults");
        prefs.ReportDamaged(SAVE_KEY, "is not a JSON object");
        return s;
    }
    // Whatever member can be read is kept; the rest falls back to the defaults.
    auto readBool = [&](const char* key, bool& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else {
            if (log) log->Error(std::string("settings: \"") + key + "\" is not a boolean; using the default");
            prefs.ReportDamaged(SAVE_KEY, std::string("has \"") + key + "\" that is not a boolean");
        }
    };
    readBool("onSound", s.onSound);
    readBool("onMusic", s.onMusic);
    auto name = doc.find("namePlayer");
    if (name != doc.end()) {
        if (name->is_string()) {
            if (!name->get<std::string>().empty()) s.namePlayer = name->get<std::string>();
        } else if (!name->is_null()) {
            if (log) log->Error("settings: \"namePlayer\" is not a string; using no name");
            prefs.ReportDamaged(SAVE_KEY, "has \"namePlayer\" that is not a string");
        }
    }
    return s;
}

std::string GameSettings::ToJson() const {
    // Members in their stored order; an unset name is written as an empty string.
    nlohmann::ordered_json doc;
    doc["onSound"] = onSound;
    doc["onMusic"] = onMusic;
    doc["namePlayer"] = namePlayer.value_or("");
    return doc.dump();
}

void GameSettings::Save(PreferenceStore& prefs) const {
    prefs.SetString(SAVE_KEY, ToJson());
    prefs.Save();
}

void GameConfig::Init(PreferenceStore& prefs, Log* log) {
    if (initialized) return;
    initialized = true;
    prefs_ = &prefs;
    settings = GameSettings::Load(prefs, log);
}

void GameConfig::Save() {
    if (prefs_) settings.Save(*prefs_);
}

}  // namespace zel
