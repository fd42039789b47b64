// The languages Zellora speaks, which of them a device's wish means, and loading one's
// catalogue (po/ holds the translations; the build compiles them).
#pragma once

#include <string>
#include <vector>

#include "engine/Language.h"

namespace zel {

class Log;
struct Services;

struct GameLanguage {
    const char* code;  // the catalogue's name: "de", "pt_BR", "zh_CN"
    const char* name;  // in its own language, as the settings panel lists it
};

// English first, then the others in the order the settings panel steps through them.
const std::vector<GameLanguage>& GameLanguages();

// The game's language that a system's or browser's language tag asks for ("de_AT.UTF-8",
// "pt-BR", "zh-Hans", "ja"), or empty when the game has none for it. Also "pseudo".
std::string MatchLanguage(const std::string& tag);
// The first of `wanted` that the game speaks; English when none.
std::string PickLanguage(const std::vector<std::string>& wanted);
// The desktop's wish, as GNU gettext reads it: LANGUAGE (a list, "ja:en"), then the first
// set of LC_ALL, LC_MESSAGES and LANG; "C" and "POSIX" ask for nothing.
std::vector<std::string> DesktopLanguages();

// The language `code` with its catalogue from the services, into `out`; false when the
// catalogue is not there (yet). A damaged catalogue is logged and gives English.
bool LoadLanguage(const std::string& code, const Services& services, Log* log, Language& out);

}  // namespace zel
