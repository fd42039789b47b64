// Matching a device's languages to the game's, and loading a catalogue.
#include "game/config/Languages.h"

#include <cctype>
#include <cstdlib>

#include "engine/log.h"
#include "engine/services.h"

namespace zel {

// Turns a device's or player's language wish into one of the game's catalogue codes and loads that
// catalogue. DesktopLanguages gathers wishes from the environment in order of preference,
// PickLanguage takes the first that MatchLanguage can map to a code, and LoadLanguage builds the
// Language for a code. Nothing is kept between calls except the constant table.
const std::vector<GameLanguage>& GameLanguages() {
    static const std::vector<GameLanguage> all = {
        {"en", "English"},  {"de", "Deutsch"},          {"fr", "Français"}, {"es", "Español"},
        {"it", "Italiano"}, {"pt_BR", "Português (Brasil)"}, {"pl", "Polski"}, {"tr", "Türkçe"},
        {"ru", "Русский"},  {"ja", "日本語"},            {"ko", "한국어"},     {"zh_CN", "简体中文"}};
    return all;
}

std::string MatchLanguage(const std::string& tag) {
    std::string t;
    for (char c : tag) {
        if (c == '.' || c == '@') break;  // "de_DE.UTF-8", "sr@latin"
        // The cast to unsigned char matters: tolower on a negative char is undefined. "pt-BR"
        // becomes "pt_br" here.
        t += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (t == Language::kPseudo) return t;
    // Region and script are dropped: "de_at" gives "de", and a tag without '_' stays whole.
    const std::string base = t.substr(0, t.find('_'));
    // Every Portuguese reads the Brazilian catalogue, every Chinese the simplified one:
    // closer than English for a player who asked for either.
    if (base == "pt") return "pt_BR";
    if (base == "zh") return "zh_CN";
    // Codes with a region can't equal a bare base, so "pt_BR" and "zh_CN" are reached only through
    // the two cases above.
    for (const GameLanguage& l : GameLanguages())
        if (base == l.code) return l.code;
    return {};
}

std::string PickLanguage(const std::vector<std::string>& wanted) {
    for (const std::string& w : wanted)
        if (std::string code = MatchLanguage(w); !code.empty()) return code;
    return "en";
}

std::vector<std::string> DesktopLanguages() {
    std::vector<std::string> out;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v ? std::string(v) : std::string();
    };
    for (std::string list = set("LANGUAGE"); !list.empty();) {
        const std::size_t colon = list.find(':');
        // An empty entry, as in "ja::en", is skipped.
        if (colon > 0) out.push_back(list.substr(0, colon));
        list = colon == std::string::npos ? std::string() : list.substr(colon + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = set(name);
        if (v.empty()) continue;
        if (v != "C" && v != "POSIX" && v.rfind("C.", 0) != 0) out.push_back(v);
        // The first variable that is set decides, even when it adds nothing: with LC_ALL=C, LANG
        // is not read.
        break;
    }
    return out;
}

bool LoadLanguage(const std::string& code, const Services& services, Log* log, Language& out) {
    Catalogue catalogue;
    if (code != "en" && code != Language::kPseudo) {
        const std::string bytes = services.catalogue ? services.catalogue(code) : std::string();
        // `out` is left untouched on this path.
        if (bytes.empty()) return false;
        std::string error;
        if (!catalogue.Load(bytes, error)) {
            if (log) log->Error("language: the catalogue of \"" + code + "\" does not read (" + error + "); showing English");
            out = Language();
            // Still true, since `out` now holds a usable default Language; false is kept for
            // missing bytes.
            return true;
        }
    }
    out = Language(code, std::move(catalogue));
    return true;
}

}  // namespace zel
