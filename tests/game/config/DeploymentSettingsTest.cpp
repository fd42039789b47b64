// The deployment settings file: good values are taken, bad files and members fall back to
// the built-in values with a log line, and the game never fails to start over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "game/config/DeploymentSettings.h"

using namespace zel;

namespace {

int Count(const Log& log, LogLevel level) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.level == level;
    return n;
}

const DeploymentSettings kBuiltIn{};

}  // namespace

TEST(DeploymentSettings, MembersAreCheckedOneByOne) {
    struct Case {
        const char* text;
        std::string store, app;
        int errors, infos;
    };
    const Case cases[] = {
        {R"j({"storeBaseUrl":"https://store.example/store/apps/details?id=","appIdentifier":"org.example.app"})j",
         "https://store.example/store/apps/details?id=", "org.example.app", 0, 0},
        {R"j({})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 0, 0},
        // Only an https address may reach the platform's opener.
        {R"j({"storeBaseUrl":"javascript:alert(1)","appIdentifier":"org.example.app"})j", kBuiltIn.storeBaseUrl,
         "org.example.app", 1, 0},
        {R"j({"storeBaseUrl":"https://a.example/x?id= y"})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        // The identifier is appended unescaped, so it may not carry query syntax.
        {R"j({"appIdentifier":"com.x&id=evil"})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"appIdentifier":42,"storeBaseUrl":null})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 2, 0},
        {R"j({"leaderboard":{"url":"https://x"},"appIdentifier":"a.b"})j", kBuiltIn.storeBaseUrl, "a.b", 0, 1},
        {R"j(["not", "an", "object"])j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl": "https://a.example/?id=",)j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
    };
    for (const Case& c : cases) {
        Log log;
        const DeploymentSettings s = ParseDeploymentSettings(c.text, "test.json", log);
        EXPECT_EQ(s.storeBaseUrl, c.store) << c.text;
        EXPECT_EQ(s.appIdentifier, c.app) << c.text;
        EXPECT_EQ(Count(log, LogLevel::Error), c.errors) << c.text;
        EXPECT_EQ(Count(log, LogLevel::Info), c.infos) << c.text;
        for (const auto& l : log.lines()) EXPECT_NE(l.text.find("test.json"), std::string::npos) << l.text;
    }
}

TEST(DeploymentSettings, MissingFileGivesOneErrorAndTheBuiltInValues) {
    Log log;
    const auto path = (std::filesystem::temp_directory_path() / "zellora-no-such-config.json").string();
    std::filesystem::remove(path);
    const DeploymentSettings s = LoadDeploymentSettings(path, log);
    EXPECT_EQ(s.storeBaseUrl, kBuiltIn.storeBaseUrl);
    EXPECT_EQ(s.appIdentifier, kBuiltIn.appIdentifier);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(path), std::string::npos);
}

TEST(DeploymentSettings, TheRepositoryDefaultFileIsCleanAndMatchesTheBuiltIns) {
    Log log;
    const DeploymentSettings s = LoadDeploymentSettings(std::string(ZELLORA_SOURCE_DIR) + "/zellora.config.json", log);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(s.storeBaseUrl, kBuiltIn.storeBaseUrl);
    EXPECT_EQ(s.appIdentifier, kBuiltIn.appIdentifier);
}
