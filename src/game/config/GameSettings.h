// The player's persistent choices (sound, music, leaderboard name), stored as JSON text
// under "zellora_settings", and the holder that loads them once per game.
#pragma once

#include <optional>
#include <string>

namespace zel {

class PreferenceStore;
class Log;
class Scene;

struct GameSettings {
    static constexpr const char* SAVE_KEY = "zellora_settings";
    bool onSound = true;
    bool onMusic = true;
    std::optional<std::string> namePlayer;

    static GameSettings Load(PreferenceStore& prefs, Log* log);
    void Save(PreferenceStore& prefs) const;
    std::string ToJson() const;
};

// The one settings record of a game, shared by everyone in it: loaded from the game's
// store by the first Init, saved back to that store.
class GameConfig {
public:
    // The holder of the game `scene` shows (game/common/GameContext.h).
    static GameConfig& Of(Scene& scene);

    // Loads the record on the first call; later calls do nothing.
    void Init(PreferenceStore& prefs, Log* log);
    // Writes the record to the store Init loaded it from (nothing before Init).
    void Save();

    GameSettings settings{};  // valid after Init

private:
    bool initialized = false;
    PreferenceStore* prefs_ = nullptr;
};

}  // namespace zel
