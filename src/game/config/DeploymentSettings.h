// Deployment settings: the addresses and identifiers a build is shipped with (store page,
// app identifier, the leaderboard service, ad units, analytics file), read from one JSON file.
#pragma once

#include <string>

namespace zel {

class Log;

// The leaderboard service and the values the game signs its requests with. There are no
// built-in values: without a valid `leaderboard` member the leaderboard is off and every
// request completes with no text. The two signing constants are never logged or shown.
struct LeaderBoardSettings {
    bool enabled = false;
    std::string baseUrl;     // https, or http to a loopback host; no trailing '/'
    std::string gameId;      // 24 lower-case hexadecimal digits
    std::string secretKey;   // 7 ASCII characters
    std::string privateKey;  // 6 ASCII characters
    std::string caFile;      // extra certificate authority to trust; made absolute, or empty
    double timeoutSeconds = 10;
};

struct DeploymentSettings {
    // The store's details page, ready for the app identifier as the `id` value.
    std::string storeBaseUrl = "https://play.google.com/store/apps/details?id=";
    std::string appIdentifier = "com.zellora.blocks";
    LeaderBoardSettings leaderboard;
    // Ad units in the SDK's form ca-app-pub-<16 digits>/<10 digits>; none built in, and a
    // unit without an identifier is never served.
    std::string adBannerUnitId, adInterstitialUnitId, adRewardedUnitId;
    std::string adTestDeviceId;  // 32 upper-case hexadecimal digits, or none
    // How the house ads fill: "always", "never", or "failsToOpen" (loads, then cannot be shown).
    std::string adFill = "never";
    // The analytics file in the data folder (a bare file name); none: no analytics.
    std::string analyticsFile;
};

// A settings file is a few kilobytes; a larger one is refused unread.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// Reads the settings file (format in docs/configuration.md). A missing or malformed file
// gives one error line and the built-in defaults; a bad member gives an error line and
// its default (for `leaderboard`: the leaderboard off); unknown members are ignored with an
// info line.
DeploymentSettings LoadDeploymentSettings(const std::string& path, Log& log);

// The same, from the file's text; `source` names the file in log lines.
DeploymentSettings ParseDeploymentSettings(const std::string& text, const std::string& source, Log& log);

}  // namespace zel
