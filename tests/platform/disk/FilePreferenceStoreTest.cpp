// The file preference store survives torn writes and unreadable files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/disk/FilePreferenceStore.h"
#include "engine/writer.h"
#include "game/record/GameStats.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {
struct PrefsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zellora-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PrefsTest, UnreadableOrMissingStoreReadsAsEmpty) {
    Log log;
    const auto path = (dir / "prefs.json").string();
    for (const std::string content : {"", "{not json", "[1,2]", "\x01\x02garbage"}) {
        Write(path, content);
        FilePreferenceStore store(path, &log);
        EXPECT_FALSE(store.HasKey("HighScore")) << content;
        EXPECT_EQ(store.GetInt("HighScore", 0), 0);
    }
    FilePreferenceStore missing((dir / "nowhere" / "prefs.json").string(), &log);
    EXPECT_EQ(missing.GetString("zellora_settings", "x"), "x");
    missing.SetInt("HighScore", 5);
    missing.Save();  // cannot write there: an error line, no crash
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) out.push_back(e.path());
    return out;
}

bool LogMentions(const Log& log, const std::string& text) {
    for (auto& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(PrefsTest, ADamagedStoreIsMovedAsideAndWhatReadsBackIsKept) {
    struct Case {
        std::string text;
        int best;              // -1: no best score kept
        std::string settings;  // empty: no settings kept
    };
    const Case cases[] = {
        // Torn writes: a member counts only once what follows it was read.
        {R"({"HighScore": 40, "zellora_settings": "on", "x)", 40, "on"},
        {R"({"zellora_settings": "on", "HighScore": 12)", -1, "on"},
        {"", -1, ""},
        // Values that are not a score the game keeps.
        {R"({"HighScore": 4294967296, "zellora_settings": "on"})", -1, "on"},
        {R"({"HighScore": 2147483648})", -1, ""},
        {R"({"HighScore": -9223372036854775809, "zellora_settings": "on"})", -1, "on"},
        {R"({"HighScore": 12.5, "zellora_settings": "on"})", -1, "on"},
        {R"({"HighScore": 1e3})", -1, ""},
        {R"({"HighScore": true, "zellora_settings": "on"})", -1, "on"},
        {R"({"HighScore": [1], "zellora_settings": "on"})", -1, "on"},
        // Not JSON, or not an object.
        {"{\"HighScore\": 9, \"zellora_settings\": \"\xff\xfe\"}", 9, ""},
        {"[1,2]", -1, ""},
        {"7", -1, ""},
        {R"({"HighScore": 7} trailing)", 7, ""},
    };
    const auto path = dir / "prefs.json";
    for (const Case& c : cases) {
        for (auto& old : DamagedCopies(dir)) fs::remove(old);
        Write(path, c.text);
        Log log;
        FilePreferenceStore store(path.string(), &log);
        EXPECT_EQ(store.GetInt("HighScore", -1), c.best) << c.text;
        EXPECT_EQ(store.GetString("zellora_settings"), c.settings) << c.text;
        const auto copies = DamagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << c.text;
        EXPECT_EQ(ReadAll(copies[0]), c.text) << "the damaged file is kept byte for byte";
        EXPECT_TRUE(LogMentions(log, path.string()) && LogMentions(log, copies[0].string())) << c.text;
        // What was kept is on disk again, so the next start is not a first run.
        Log again;
        FilePreferenceStore next(path.string(), &again);
        EXPECT_EQ(next.GetInt("HighScore", -1), c.best) << c.text;
        EXPECT_EQ(DamagedCopies(dir).size(), 1u) << c.text;
    }
}

TEST_F(PrefsTest, ASoundStoreIsReadWholeAndLeftInPlace) {
    const auto path = dir / "prefs.json";
    Write(path, R"({"HighScore": 2147483647, "low": -2147483648, "zellora_settings": "{\"onSound\":false}"})");
    Log log;
    FilePreferenceStore store(path.string(), &log);
    EXPECT_EQ(store.GetInt("HighScore"), 2147483647);
    EXPECT_EQ(store.GetInt("low"), -2147483648);
    EXPECT_EQ(store.GetString("zellora_settings"), R"({"onSound":false})");
    EXPECT_TRUE(DamagedCopies(dir).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, AStoreThatCannotBeReadIsNeverWrittenOver) {
    // A folder where the file should be: it exists, and reading it fails.
    const auto path = dir / "prefs.json";
    fs::create_directories(path);
    Write(path / "keep", "x");
    Log log;
    FilePreferenceStore store(path.string(), &log);
    EXPECT_TRUE(LogMentions(log, path.string() + ": " + std::strerror(EISDIR)));
    std::vector<std::string> failures;
    store.onSaveFailed = [&](const std::string& why) { failures.push_back(why); };
    store.SetInt("HighScore", 10);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadAll(path / "keep"), "x");
    EXPECT_TRUE(DamagedCopies(dir).empty());
}

TEST_F(PrefsTest, AFailedSaveSaysWhyAndTheNextSaveTriesAgain) {
    const auto folder = dir / "later";
    const auto path = folder / "prefs.json";
    Log log;
    FilePreferenceStore store(path.string(), &log);
    std::vector<std::string> failures;
    store.onSaveFailed = [&](const std::string& why) { failures.push_back(why); };
    store.SetInt("HighScore", 33);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(std::strerror(ENOENT)), std::string::npos) << failures[0];
    EXPECT_TRUE(LogMentions(log, std::strerror(ENOENT)));
    fs::create_directories(folder);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(path.string(), &log).GetInt("HighScore"), 33);

    // The store turned into a folder while the game runs.
    fs::remove(path);
    fs::create_directories(path / "sub");
    store.SetInt("HighScore", 34);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

// The game saves its settings at every start as it read them: a save that would write
// what the file already says leaves the file alone (no new file renamed over it).
TEST_F(PrefsTest, ASaveThatChangesNothingLeavesTheFileAlone) {
    const auto path = dir / "prefs.json";
    Log log;
    {
        FilePreferenceStore first(path.string(), &log);
        first.SetInt("HighScore", 7);
        first.SetString("zellora_settings", R"({"onSound":true})");
        ASSERT_TRUE(first.Save());
    }
    auto inode = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    FilePreferenceStore store(path.string(), &log);
    store.SetString("zellora_settings", R"({"onSound":true})");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(inode(), before) << "the same values were written again";
    store.SetString("zellora_settings", R"({"onSound":false})");
    EXPECT_TRUE(store.Save());
    EXPECT_NE(inode(), before);
    EXPECT_EQ(FilePreferenceStore(path.string(), &log).GetString("zellora_settings"), R"({"onSound":false})");
}

TEST_F(PrefsTest, TwoCopiesOnOneFolderKeepTheHigherBestAndEachOthersChanges) {
    const auto path = (dir / "prefs.json").string();
    Log log;
    FilePreferenceStore a(path, &log), b(path, &log);
    SetStoreMerges(a);
    SetStoreMerges(b);
    a.SetInt("HighScore", 100);
    a.SetString("zellora_settings", "a");
    ASSERT_TRUE(a.Save());
    b.SetInt("HighScore", 50);
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(FilePreferenceStore(path, &log).GetInt("HighScore"), 100);
    EXPECT_EQ(FilePreferenceStore(path, &log).GetString("zellora_settings"), "a") << "b never changed the settings";
    b.SetString("zellora_settings", "b");
    ASSERT_TRUE(b.Save());
    a.SetInt("HighScore", 120);
    ASSERT_TRUE(a.Save());
    FilePreferenceStore c(path, &log);
    EXPECT_EQ(c.GetInt("HighScore"), 120);
    EXPECT_EQ(c.GetString("zellora_settings"), "b");
}

// Cut at every byte, and with a byte changed after the best score: the best is read back
// exactly whenever the comma after it was read, and never as a smaller number.
TEST(StoreTextTest, TheBestScoreReadInFullIsKeptWhateverFollows) {
    const std::string text =
        "{\n \"HighScore\": 1234,\n \"zellora_game\": \"{\\\"board\\\": [1, 2]}\",\n \"zellora_stats\": \"{}\"\n}";
    const std::size_t comma = text.find("1234,") + 4;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        const StoreText read = ReadStoreText(text.substr(0, cut));
        auto it = read.values.find("HighScore");
        if (cut > comma) {
            ASSERT_NE(it, read.values.end()) << "cut at " << cut;
            EXPECT_EQ(std::get<int>(it->second), 1234) << "cut at " << cut;
        } else {
            EXPECT_EQ(it, read.values.end()) << "cut at " << cut << ": a number without its comma may be cut short";
        }
    }
    for (std::size_t at = comma + 1; at < text.size(); ++at) {
        for (char bad : {'\0', '"', '{', 'x', '\\'}) {
            std::string damaged = text;
            damaged[at] = bad;
            const StoreText read = ReadStoreText(damaged);
            auto it = read.values.find("HighScore");
            ASSERT_NE(it, read.values.end()) << "byte " << at << " damaged";
            EXPECT_EQ(std::get<int>(it->second), 1234) << "byte " << at << " damaged";
        }
    }
}

// Two copies each count games in turn, each from its own stale view: every game is
// counted once, the best is the best of both, the last scores are in the order saved.
TEST_F(PrefsTest, TwoCopiesOnOneFolderCountEveryGameOnce) {
    const auto path = (dir / "prefs.json").string();
    Log log;
    FilePreferenceStore a(path, &log), b(path, &log);
    SetStoreMerges(a);
    SetStoreMerges(b);
    auto count = [](FilePreferenceStore& s, long long score) {
        GameStats st = GameStats::Load(s, nullptr);
        st.Add(score, 2, 3);
        st.Save(s);
        ASSERT_TRUE(s.Save());
    };
    count(a, 100);
    count(b, 40);   // b never read a's game
    count(a, 10);   // nor a b's
    count(b, 300);
    count(b, 5);
    FilePreferenceStore c(path, &log);
    const GameStats st = GameStats::Load(c, &log);
    EXPECT_EQ(st.gamesPlayed, 5);
    EXPECT_EQ(st.totalScore, 455);
    EXPECT_EQ(st.best, 300);
    EXPECT_EQ(st.linesCleared, 15);
    EXPECT_EQ(st.last, (std::vector<long long>{100, 40, 10, 300, 5}));
    // Each copy sees them all after its next save.
    EXPECT_EQ(GameStats::Load(a, nullptr).gamesPlayed, 3) << "a has not saved since the last two games of b";
    a.SetInt("other", 1);
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(GameStats::Load(a, nullptr).gamesPlayed, 5);
}

// A writer that runs what was posted only when told, as a writer thread that is busy or
// waiting for a full disk does: saves asked for meanwhile queue up behind the first.
struct HeldWriter : DiskWriter {
    std::vector<Job> jobs;
    void Post(Job job) override { jobs.push_back(std::move(job)); }
    void Tick(double) override {}
    bool Flush(double) override {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (!jobs[i].work().empty()) return false;
            if (jobs[i].done) jobs[i].done();
        }
        jobs.clear();
        return true;
    }
    std::size_t waiting() const override { return jobs.size(); }
};

TEST_F(PrefsTest, SavesQueuedBehindEachOtherCountAGameOnce) {
    const auto path = (dir / "prefs.json").string();
    Log log;
    HeldWriter writer;
    FilePreferenceStore a(path, &log, &writer), b(path, &log);
    SetStoreMerges(a);
    SetStoreMerges(b);
    GameStats st = GameStats::Load(a, nullptr);
    st.Add(50, 1, 1);
    st.Save(a);
    a.Save();                 // the game's end
    a.SetInt("HighScore", 50);
    a.Save();                 // and one more save behind it, holding the same game
    GameStats other;          // meanwhile another copy counts a game of its own
    other.Add(70, 1, 1);
    other.Save(b);
    ASSERT_TRUE(b.Save());
    ASSERT_TRUE(writer.Flush(0));
    const GameStats on = GameStats::Load(*std::make_unique<FilePreferenceStore>(path, &log), nullptr);
    EXPECT_EQ(on.gamesPlayed, 2);
    EXPECT_EQ(on.last, (std::vector<long long>{70, 50}));
    EXPECT_EQ(GameStats::Load(a, nullptr).gamesPlayed, 2) << "the copy sees both once its saves are back";
    a.SetInt("HighScore", 51);
    a.Save();
    ASSERT_TRUE(writer.Flush(0));
    EXPECT_EQ(GameStats::Load(*std::make_unique<FilePreferenceStore>(path, &log), nullptr).gamesPlayed, 2);
}

TEST_F(PrefsTest, ASettingsRecordThatDoesNotReadBackIsKeptAsideBeforeItIsReplaced) {
    const auto path = dir / "prefs.json";
    const std::string text = R"({"HighScore": 5, "zellora_settings": "{\"onSound\": 3"})";
    Write(path, text);
    Log log;
    FilePreferenceStore store(path.string(), &log);
    ASSERT_TRUE(DamagedCopies(dir).empty()) << "the file itself reads back";
    store.ReportDamaged("zellora_settings", "is not a JSON object");
    store.ReportDamaged("zellora_settings", "has \"onSound\" that is not a boolean");
    const auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadAll(copies[0]), text);
    EXPECT_TRUE(LogMentions(log, copies[0].string()));
}

TEST(PrefsSchedule, SavesAskedForSoonAreAFewSecondsApart) {
    struct Counting : PreferenceStore {
        int writes = 0;
        std::string Write() override {
            ++writes;
            return {};
        }
    } store;
    const double gap = PreferenceStore::kSaveSoonSeconds;
    store.Tick(0);
    store.Save();
    store.SaveSoon();
    store.Tick(0.5);
    store.SaveSoon();
    store.Tick(gap - 0.01);
    EXPECT_EQ(store.writes, 1);
    store.Tick(gap);
    EXPECT_EQ(store.writes, 2);
    store.Tick(gap + 20);
    EXPECT_EQ(store.writes, 2);
    store.SaveSoon();  // long after the last write: the next frame writes
    store.Tick(gap + 20.02);
    EXPECT_EQ(store.writes, 3);
}
