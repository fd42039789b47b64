// The player's choices of how the game is shown - colour marks, high contrast, reduced
// motion, spoken cues - stored as JSON text under their own key, "zellora_look", beside (never inside)
// the sound and name record.
#pragma once

#include <string>

namespace zel {

class Log;
class PreferenceStore;
struct ViewOptions;

struct LookSettings {
    static constexpr const char* SAVE_KEY = "zellora_look";
    bool colourPatterns = false;
    bool highContrast = false;
    bool reducedMotion = false;
    // The language the player picked ("de", "pt_BR"); empty: the device's own.
    std::string language;
    bool spokenCues = false;  // the desktop speaks the game; the page builds its screen-reader view

    // Defaults for a missing key; whatever member can be read is kept, the rest defaults.
    static LookSettings Load(PreferenceStore& prefs, Log* log);
    void Save(PreferenceStore& prefs) const;
    std::string ToJson() const;
    void ApplyTo(ViewOptions& view) const;
};

}  // namespace zel
