// The file preference store survives torn writes and unreadable files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/prefs.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {
// Saves preferences through one FilePreferenceStore, or writes raw bytes in its place, then opens
// another store on the same path and checks what it reads. A restart is played by that second
// store, which has only the path and the log in common with the first. The fixture gives each test
// an empty directory and removes it afterwards, so no file carries over to another test.
struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zellora-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached TearDown left under the same name; a path that does
        // not exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};
}  // namespace

TEST_F(PrefsTest, ValuesSurviveARestartAndAStaleTemporaryFile) {
    const auto path = (dir / "prefs.json").string();
    Log log;
    {
        FilePreferenceStore store(path, &log);
        store.SetInt("HighScore", 63);
        store.SetString("zellora_settings", R"({"onSound":true})");
        store.Save();
    }
    // A crash in the middle of a later write leaves a half-written temporary file.
    Write(path + ".tmp", "{\"HighScore\": 9");
    FilePreferenceStore again(path, &log);
    EXPECT_EQ(again.GetInt("HighScore"), 63);
    EXPECT_EQ(again.GetString("zellora_settings"), R"({"onSound":true})");
    again.SetInt("HighScore", 70);
    again.Save();
    FilePreferenceStore third(path, &log);
    EXPECT_EQ(third.GetInt("HighScore"), 70);
    // The stale temporary file must not block the second Save, and none may be left once it has
    // finished.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PrefsTest, UnreadableOrMissingStoreReadsAsEmpty) {
    Log log;
    const auto path = (dir / "prefs.json").string();
    // "[1,2]" is well-formed JSON but no object, so it has no keys to offer and must read as empty
    // too.
    for (const std::string content : {"", "{not json", "[1,2]", "\x01\x02garbage"}) {
        Write(path, content);
        FilePreferenceStore store(path, &log);
        EXPECT_FALSE(store.HasKey("HighScore")) << content;
        EXPECT_EQ(store.GetInt("HighScore", 0), 0);
    }
    // The directory "nowhere" is never created, so the load finds nothing and the Save below has
    // no place to write.
    FilePreferenceStore missing((dir / "nowhere" / "prefs.json").string(), &log);
    EXPECT_EQ(missing.GetString("zellora_settings", "x"), "x");
    missing.SetInt("HighScore", 5);
    missing.Save();  // cannot write there: an error line, no crash
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}
