// The analytics start-up on both local SDKs (the check on its own thread, and at once on
// the frame thread): exactly one start-up event in the file when the data folder can be
// written, one error line and nothing recorded when it cannot (this file also runs under
// ThreadSanitizer).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/config/FireBaseManager.h"
#include "platform/headless/LocalAnalyticsFile.h"
#include "platform/threads/LocalAnalytics.h"
#include "platform/threads/LockedQueue.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {

struct Sdk {
    const char* name;
    std::function<std::unique_ptr<AnalyticsSdk>(const std::string& dir, const std::string& file)> make;
};

const Sdk kSdks[] = {
    {"own thread", [](const std::string& d, const std::string& f) { return std::make_unique<LocalAnalytics>(d, f); }},
    {"same thread",
     [](const std::string& d, const std::string& f) { return std::make_unique<SameThreadAnalytics>(d, f); }},
};

// A fresh folder under /tmp for one test.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/zellora-analytics-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Starts the analytics component on the SDK, lets its check finish and hands its answer
// to the frame thread.
void RunStartUp(AnalyticsSdk& sdk, Log& log) {
    LockedQueue queue;
    Services s;
    s.log = &log;
    s.notifications = &queue;
    Scene scene(s);
    scene.BeginLoad();
    scene.CreateObject("FireBaseManager")->AddComponent<FireBaseManager>()->sdk = &sdk;
    scene.EndLoad();
    scene.Frame(1.f / 60);  // Start asks for the check
    if (auto* threaded = dynamic_cast<LocalAnalytics*>(&sdk)) threaded->WaitForChecks();
    scene.Frame(1.f / 60);  // the handed-over continuation runs
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(LocalAnalytics, AnAvailableSdkRecordsTheOneStartUpEventWithItsParametersInOrder) {
    for (const Sdk& kind : kSdks) {
        TempDir dir;
        Log log;
        auto sdk = kind.make(dir.path.string(), "events.jsonl");
        RunStartUp(*sdk, log);
        const auto lines = ReadLines(dir.path / "events.jsonl");
        ASSERT_EQ(lines.size(), 1u) << kind.name;
        const auto event = nlohmann::ordered_json::parse(lines[0]);
        EXPECT_EQ(event["name"], "select_content") << kind.name;
        const auto& params = event["parameters"];
        ASSERT_EQ(params.size(), 2u) << kind.name;
        EXPECT_EQ(params.begin().key(), "group_id") << kind.name;
        EXPECT_EQ(params["group_id"], "id_123") << kind.name;
        EXPECT_EQ(std::next(params.begin()).key(), "item_name") << kind.name;
        EXPECT_EQ(params["item_name"], "name_abc") << kind.name;
        EXPECT_TRUE(event["time"].is_string() && event["time"].get<std::string>().size() == 24) << lines[0];
        ASSERT_EQ(log.lines().size(), 1u) << kind.name;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Info) << kind.name;
    }
}

TEST(LocalAnalytics, AnUnavailableSdkWritesOneErrorLineAndRecordsNothing) {
    // The data folder is a file (so even root cannot write into it), or no file is named.
    struct Case {
        const char* what;
        bool folderIsAFile;
        std::string file;
        const char* status;
    } cases[] = {
        {"data folder is a file", true, "events.jsonl", "UnavailableMissing"},
        {"no analytics file named", false, "", "UnavailableDisabled"},
    };
    for (const Sdk& kind : kSdks) {
        for (const Case& c : cases) {
            TempDir dir;
            fs::path dataDir = dir.path;
            if (c.folderIsAFile) {
                dataDir = dir.path / "data";
                std::ofstream(dataDir) << "not a folder\n";
            }
            Log log;
            auto sdk = kind.make(dataDir.string(), c.file);
            RunStartUp(*sdk, log);
            // Even asked directly, the SDK records nothing.
            sdk->SetAnalyticsCollectionEnabled(true);
            sdk->LogEvent("select_content", {{"group_id", "id_123"}});
            ASSERT_EQ(log.lines().size(), 1u) << kind.name << ", " << c.what;
            EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.lines()[0].text.find(c.status), std::string::npos) << log.lines()[0].text;
            std::vector<fs::path> files;
            for (auto& e : fs::recursive_directory_iterator(dir.path))
                if (e.path() != dataDir) files.push_back(e.path());
            EXPECT_TRUE(files.empty()) << kind.name << ", " << c.what << ": " << files.front();
            if (c.folderIsAFile) {
                EXPECT_EQ(ReadLines(dataDir), std::vector<std::string>{"not a folder"});
            }
        }
    }
}

TEST(LocalAnalytics, EventsAreRecordedOnlyWhileCollectionIsOn) {
    TempDir dir;
    LocalAnalytics sdk(dir.path.string(), "events.jsonl");
    DependencyStatus status = DependencyStatus::UnavailableOther;
    sdk.CheckAndFixDependenciesAsync()->ContinueWith([&](DependencyStatus s) { status = s; });
    sdk.WaitForChecks();
    EXPECT_EQ(status, DependencyStatus::Available);
    // A continuation attached once the status is known runs at once.
    DependencyStatus late = DependencyStatus::UnavailableOther;
    auto pending = sdk.CheckAndFixDependenciesAsync();
    sdk.WaitForChecks();
    pending->ContinueWith([&](DependencyStatus s) { late = s; });
    EXPECT_EQ(late, DependencyStatus::Available);

    sdk.LogEvent("before", {});
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.LogEvent("during", {{"a", "1"}, {"b", "2"}});
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.LogEvent("after", {});
    const auto lines = ReadLines(dir.path / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(",\"time\"")), R"({"name":"during","parameters":{"a":"1","b":"2"})");
}
