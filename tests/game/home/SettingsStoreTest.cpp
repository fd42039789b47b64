// The settings record in the preference store: its stored form, damaged values, and a
// record that survives a restart of the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/disk/FilePreferenceStore.h"
#include "game/config/GameSettings.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {
// Each test seeds or opens a preference store, passes it to GameConfig::Init and checks the
// settings that come out. The first two tests use an in-memory store and write the
// "zellora_settings" key directly, so Init meets text or a type that Save would not have produced.
// The last goes through Save and a file on disk, then reads it back with a second store and
// config.
struct SettingsStoreTest : ::testing::Test {};
}  // namespace

TEST_F(SettingsStoreTest, DamagedStoredValuesFallBackMemberByMember) {
    struct Case {
        const char* stored;
        bool onSound, onMusic;
        std::optional<std::string> name;
    };
    // A member of the wrong JSON type takes its own default and leaves its neighbours alone: with
    // onSound false, onMusic "off" and namePlayer "Bo", only onMusic returns to true. An empty
    // name reads as no name, and an unknown member is ignored.
    const Case cases[] = {
        {"not json at all", true, true, std::nullopt},
        {"", true, true, std::nullopt},
        {"[true, false]", true, true, std::nullopt},
        {R"({"onSound":false})", false, true, std::nullopt},
        {R"({"onMusic":false,"namePlayer":"Ann"})", true, false, "Ann"},
        {R"({"onSound":"no","onMusic":0,"namePlayer":7})", true, true, std::nullopt},
        {R"({"onSound":false,"onMusic":"off","namePlayer":"Bo"})", false, true, "Bo"},
        {R"({"onSound":false,"onMusic":false,"namePlayer":"","extra":1})", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new store and config for each case keep one row's values from hiding a failed fallback
        // in the next.
        MemoryPreferenceStore prefs;
        prefs.SetString("zellora_settings", c.stored);
        Log log;
        GameConfig config;
        config.Init(prefs, &log);
        EXPECT_EQ(config.settings.onSound, c.onSound) << c.stored;
        EXPECT_EQ(config.settings.onMusic, c.onMusic) << c.stored;
        EXPECT_EQ(config.settings.namePlayer, c.name) << c.stored;
    }
}

TEST_F(SettingsStoreTest, AStoredValueOfTheWrongKindReadsAsDefaults) {
    MemoryPreferenceStore prefs;
    prefs.SetInt("zellora_settings", 5);
    GameConfig config;
    // The log is null here, so the fallback has to work without one.
    config.Init(prefs, nullptr);
    EXPECT_TRUE(config.settings.onSound);
    EXPECT_TRUE(config.settings.onMusic);
}

TEST_F(SettingsStoreTest, StoredFormHasTheThreeMembersInOrderAndSurvivesARestart) {
    const fs::path dir = fs::temp_directory_path() / "zellora-settings-restart";
    // Files left by an aborted run would otherwise be loaded as the starting settings.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();
    Log log;
    {
        // The inner block destroys this store and config before the file is opened again, so the
        // later values can come only from disk.
        FilePreferenceStore prefs(path, &log);
        GameConfig config;
        config.Init(prefs, &log);
        config.Init(prefs, &log);  // a second wake-up keeps the same record
        config.settings.onMusic = false;
        config.Save();
        // The comparison is of exact text, so member order and spacing count; an unset name is
        // written as "".
        EXPECT_EQ(prefs.GetString("zellora_settings"), R"({"onSound":true,"onMusic":false,"namePlayer":""})");
        config.settings.namePlayer = "Zoë";
        config.Save();
    }
    FilePreferenceStore again(path, &log);
    GameConfig config;
    config.Init(again, &log);
    EXPECT_FALSE(config.settings.onMusic);
    EXPECT_TRUE(config.settings.onSound);
    EXPECT_EQ(config.settings.namePlayer, std::optional<std::string>("Zoë"));
    fs::remove_all(dir);
}
