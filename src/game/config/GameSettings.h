// The player's persistent choices (sound, music, leaderboard name), stored as JSON text
// under "zellora_settings", and the holder that loads them once per run.
#pragma once

#include <optional>
#include <string>

namespace zel {

class PreferenceStore;
class Log;

struct GameSettings {
    static constexpr const char* SAVE_KEY = "zellora_settings";
    bool onSound = true;
    bool onMusic = true;
    std::optional<std::string> namePlayer;

    static GameSettings Load(PreferenceStore& prefs, Log* log);
    void Save(PreferenceStore& prefs) const;
    std::string ToJson() const;
};

class GameConfig {
public:
    static void Init(PreferenceStore& prefs, Log* log);
    static GameSettings& settings() { return settings_; }
    static void Save();
    // Forgets the record so the next Init loads again (a new run in the same process).
    static void Reset();

private:
    static inline GameSettings settings_{};
    static inline bool initialized = false;
    static inline PreferenceStore* prefs_ = nullptr;
};

}  // namespace zel
