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
        // The host must be the host: no user part, nothing but a name or address and a port.
        {R"j({"storeBaseUrl":"https://store@evil.example/"})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https://play.google.com:443@evil.example/?id="})j", kBuiltIn.storeBaseUrl,
         kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https://a.example\u0000/?id="})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https://a.example\t/?id="})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https:///?id="})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https://a.example:99999/"})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https://a.exämple/"})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"storeBaseUrl":"https://a.example:8443?id="})j", "https://a.example:8443?id=", kBuiltIn.appIdentifier, 0,
         0},
        {R"j({"storeBaseUrl":"https://[::1]:8443/details?id="})j", "https://[::1]:8443/details?id=",
         kBuiltIn.appIdentifier, 0, 0},
        // The identifier is appended unescaped, so it may not carry query syntax.
        {R"j({"appIdentifier":"com.x&id=evil"})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 1, 0},
        {R"j({"appIdentifier":42,"storeBaseUrl":null})j", kBuiltIn.storeBaseUrl, kBuiltIn.appIdentifier, 2, 0},
        {R"j({"adUnits":{"banner":"x"},"appIdentifier":"a.b"})j", kBuiltIn.storeBaseUrl, "a.b", 0, 1},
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

TEST(DeploymentSettings, TheLeaderBoardMemberIsAllOrNothingAndNeverEchoesItsSecrets) {
    // Secrets chosen so that a log line quoting either would be caught below.
    const std::string good = R"("gameId":"0123456789abcdef01234567","secretKey":"Sec#7ab","privateKey":"Pri#6c")";
    struct Case {
        std::string member;
        bool enabled;
        const char* named;  // the member an error line must name, or "" for none
    };
    const Case cases[] = {
        {R"({"baseUrl":"https://lb.example:8443/api/",)" + good + "}", true, ""},
        {R"({"baseUrl":"http://127.0.0.1:47615",)" + good + "}", true, ""},
        {R"({"baseUrl":"http://localhost:8080",)" + good + "}", true, ""},
        // Plain http would carry the scores and signatures in the clear past this machine.
        {R"({"baseUrl":"http://lb.example",)" + good + "}", false, "leaderboard.baseUrl"},
        {R"({"baseUrl":"http://127.0.0.1.evil.example",)" + good + "}", false, "leaderboard.baseUrl"},
        {R"({"baseUrl":"https://user@127.0.0.1",)" + good + "}", false, "leaderboard.baseUrl"},
        {R"({"baseUrl":"ftp://lb.example",)" + good + "}", false, "leaderboard.baseUrl"},
        {R"({"baseUrl":"https://lb.example","gameId":"0123456789ABCDEF01234567","secretKey":"Sec#7ab","privateKey":"Pri#6c"})",
         false, "leaderboard.gameId"},
        {R"({"baseUrl":"https://lb.example","gameId":"0123456789abcdef01234567","secretKey":"Sec#7abX","privateKey":"Pri#6c"})",
         false, "leaderboard.secretKey"},
        {R"({"baseUrl":"https://lb.example","gameId":"0123456789abcdef01234567","secretKey":"Sec#7ab"})", false,
         "leaderboard.privateKey"},
        {R"({"baseUrl":"https://lb.example",)" + good + R"(,"timeoutSeconds":0})", false, "leaderboard.timeoutSeconds"},
        {R"({"baseUrl":"https://lb.example",)" + good + R"(,"timeoutSeconds":"10"})", false, "leaderboard.timeoutSeconds"},
        {R"({"baseUrl":"https://lb.example",)" + good + R"(,"caFile":7})", false, "leaderboard.caFile"},
        {R"("https://lb.example")", false, "leaderboard"},
    };
    for (const Case& c : cases) {
        Log log;
        const auto s = ParseDeploymentSettings(R"({"leaderboard":)" + c.member + "}", "/srv/zel/test.json", log);
        EXPECT_EQ(s.leaderboard.enabled, c.enabled) << c.member;
        if (!c.enabled) {
            EXPECT_TRUE(s.leaderboard.secretKey.empty() && s.leaderboard.privateKey.empty()) << c.member;
        }
        bool named = false;
        for (const auto& l : log.lines()) {
            named |= l.level == LogLevel::Error && l.text.find(std::string("\"") + c.named + "\"") != std::string::npos;
            EXPECT_EQ(l.text.find("Sec#7ab"), std::string::npos) << l.text;
            EXPECT_EQ(l.text.find("Pri#6c"), std::string::npos) << l.text;
        }
        EXPECT_EQ(named, *c.named != 0) << c.member;
    }
    Log log;
    const auto s = ParseDeploymentSettings(
        R"({"leaderboard":{"baseUrl":"https://lb.example/",)" + good + R"(,"caFile":"certs/ca.pem","timeoutSeconds":2.5,"colour":1}})",
        "/srv/zel/test.json", log);
    EXPECT_EQ(s.leaderboard.baseUrl, "https://lb.example");
    EXPECT_EQ(s.leaderboard.caFile, "/srv/zel/certs/ca.pem");  // beside the settings file
    EXPECT_EQ(s.leaderboard.timeoutSeconds, 2.5);
    EXPECT_EQ(Count(log, LogLevel::Info), 1);  // the unknown "colour"
}

TEST(DeploymentSettings, TheRepositoryFilePointsAtTheLocalServiceOverHttps) {
    Log log;
    const std::string dir = ZELLORA_SOURCE_DIR;
    const DeploymentSettings s = LoadDeploymentSettings(dir + "/zellora.config.json", log);
    EXPECT_TRUE(s.leaderboard.enabled);
    EXPECT_EQ(s.leaderboard.baseUrl, "https://127.0.0.1:47615");
    EXPECT_EQ(s.leaderboard.caFile, dir + "/build/dev-certs/ca.pem");
    EXPECT_EQ(s.leaderboard.timeoutSeconds, 10);
}

TEST(DeploymentSettings, AdUnitsTestDeviceFillAndAnalyticsFileAreCheckedAndNoneIsBuiltIn) {
    EXPECT_EQ(kBuiltIn.adBannerUnitId, "");
    EXPECT_EQ(kBuiltIn.adInterstitialUnitId, "");
    EXPECT_EQ(kBuiltIn.adRewardedUnitId, "");
    EXPECT_EQ(kBuiltIn.adTestDeviceId, "");
    EXPECT_EQ(kBuiltIn.analyticsFile, "");
    struct Case {
        const char* member;
        const char* value;  // JSON text
        bool taken;
    };
    const Case cases[] = {
        {"adBannerUnitId", R"("ca-app-pub-1234567890123456/1234567890")", true},
        {"adInterstitialUnitId", R"("ca-app-pub-1234567890123456/0000000001")", true},
        {"adRewardedUnitId", R"("ca-app-pub-1234567890123456/9999999999")", true},
        {"adBannerUnitId", R"("ca-app-pub-123456789012345/1234567890")", false},   // 15-digit publisher
        {"adBannerUnitId", R"("ca-app-pub-1234567890123456-1234567890")", false},  // no slash
        {"adRewardedUnitId", R"("ca-app-pub-1234567890123456/12345678x0")", false},
        {"adTestDeviceId", R"("0123456789ABCDEF0123456789ABCDEF")", true},
        {"adTestDeviceId", R"("0123456789abcdef0123456789abcdef")", false},  // lower case
        {"adTestDeviceId", R"("0123456789ABCDEF")", false},
        {"adFill", R"("always")", true},
        {"adFill", R"("failsToOpen")", true},
        {"adFill", R"("sometimes")", false},
        {"analyticsFile", R"("analytics.jsonl")", true},
        // The file stays inside the data folder.
        {"analyticsFile", R"("../analytics.jsonl")", false},
        {"analyticsFile", R"("/tmp/analytics.jsonl")", false},
        {"analyticsFile", R"(".hidden")", false},
        {"analyticsFile", R"(7)", false},
    };
    for (const Case& c : cases) {
        Log log;
        const std::string text = std::string("{\"") + c.member + "\": " + c.value + "}";
        const DeploymentSettings s = ParseDeploymentSettings(text, "test.json", log);
        const std::string got = std::string(c.member) == "adBannerUnitId"         ? s.adBannerUnitId
                                : std::string(c.member) == "adInterstitialUnitId" ? s.adInterstitialUnitId
                                : std::string(c.member) == "adRewardedUnitId"     ? s.adRewardedUnitId
                                : std::string(c.member) == "adTestDeviceId"       ? s.adTestDeviceId
                                : std::string(c.member) == "adFill"               ? s.adFill
                                                                                  : s.analyticsFile;
        const std::string raw = c.value;
        if (c.taken) {
            EXPECT_EQ('"' + got + '"', raw) << text;
            EXPECT_TRUE(log.lines().empty()) << text;
        } else {
            EXPECT_EQ(Count(log, LogLevel::Error), 1) << text;
            EXPECT_NE(log.lines()[0].text.find(c.member), std::string::npos) << log.lines()[0].text;
        }
    }
}
