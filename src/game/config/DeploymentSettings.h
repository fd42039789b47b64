// Deployment settings: the addresses and identifiers a build is shipped with (store page,
// app identifier; later the leaderboard service and ad units), read from one JSON file.
#pragma once

#include <string>

namespace zel {

class Log;

struct DeploymentSettings {
    // The store's details page, ready for the app identifier as the `id` value.
    std::string storeBaseUrl = "https://play.google.com/store/apps/details?id=";
    std::string appIdentifier = "com.zellora.blocks";
};

// Reads the settings file (format in docs/configuration.md). A missing or malformed file
// gives one error line and the built-in defaults; a bad member gives an error line and
// its default; unknown members are ignored with an info line.
DeploymentSettings LoadDeploymentSettings(const std::string& path, Log& log);

// The same, from the file's text; `source` names the file in log lines.
DeploymentSettings ParseDeploymentSettings(const std::string& text, const std::string& source, Log& log);

}  // namespace zel
