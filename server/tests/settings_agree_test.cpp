// The game and the service read the same settings file: for every file below, the game turns
// its leaderboard on exactly when the service accepts the file's signing constants.
#include <gtest/gtest.h>

#include <fstream>

#include "LeaderboardTestKit.h"
#include "Settings.h"
#include "engine/log.h"
#include "game/config/DeploymentSettings.h"

namespace zel::server {
namespace {

using testkit::TempDir;

// Each refused case spoils one constant of the accepted first row, so a mismatch points at one
// rule. Both loaders are held to the expected answer rather than just to each other, so the test
// also fails if they are wrong in the same way.
TEST(SettingsAgree, TheGameAndTheServiceTakeTheSameSigningConstants) {
    const struct {
        const char* what;
        const char* gameId;
        const char* secretKey;
        const char* privateKey;
        bool good;
    } cases[] = {
        {"the development file's constants", "5e8dca13e6c0f55bc626cbce", "zlDev7k", "pv26dx", true},
        {"a secret one character long", "5e8dca13e6c0f55bc626cbce", "abcdefgh", "pv26dx", false},
        {"a secret one character short", "5e8dca13e6c0f55bc626cbce", "abcdef", "pv26dx", false},
        {"a private key of 7", "5e8dca13e6c0f55bc626cbce", "zlDev7k", "pv26dx7", false},
        {"a game id in capitals", "5E0C1A7D9B3F4E2A8C6D0B19", "zlDev7k", "pv26dx", false},
        {"a game id of 23 digits", "5e0c1a7d9b3f4e2a8c6d0b1", "zlDev7k", "pv26dx", false},
        {"a tab in the secret", "5e8dca13e6c0f55bc626cbce", "zlDe\t7k", "pv26dx", false},
        {"an empty private key", "5e8dca13e6c0f55bc626cbce", "zlDev7k", "", false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "zellora.config.json";
        // Dumping through the JSON library escapes the tab in the secret as \t, so the file stays
        // valid JSON and the loaders judge the character itself.
        nlohmann::json doc{{"leaderboard",
                            {{"baseUrl", "https://127.0.0.1:47615"},
                             {"gameId", c.gameId},
                             {"secretKey", c.secretKey},
                             {"privateKey", c.privateKey}}}};
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // either loader opens it. Opening truncates, so each case replaces the last one's file.
        std::ofstream(path) << doc.dump();
        Log log;
        const bool gameOn = LoadDeploymentSettings(path, log).leaderboard.enabled;
        // Returning normally counts as acceptance; an exception not derived from
        // std::runtime_error escapes and fails the test.
        bool serviceStarts = true;
        try {
            LoadSigningKeys(path);
        } catch (const std::runtime_error& e) {
            serviceStarts = false;
            // An empty string is found at position 0 of any text, so an empty secret is swapped
            // for \x01 to keep the search meaningful.
            EXPECT_EQ(std::string(e.what()).find(c.secretKey[0] ? c.secretKey : "\x01"), std::string::npos)
                << c.what << ": the refusal shows no constant";
        }
        EXPECT_EQ(gameOn, c.good) << c.what;
        EXPECT_EQ(serviceStarts, c.good) << c.what;
    }
}

}  // namespace
}  // namespace zel::server
