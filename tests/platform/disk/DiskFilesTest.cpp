// The one whole-file write: the new text or the old one, never a mix and never a temporary
// file left behind, and the moves file's way (kept open, locked, appending).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/disk/DiskFiles.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {

struct DiskFilesTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zellora-disk-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_F(DiskFilesTest, AWriteReplacesTheFileWholeOrLeavesTheOldOne) {
    const std::string path = (dir / "best").string();
    struct Case {
        const char* what;
        std::string tempSuffix;
        bool syncFolder;
        bool fails;
    };
    const Case cases[] = {
        {"the plain way", ".tmp", true, false},
        {"a temporary name of its own", ".tmp-4242", true, false},
        {"the folder forced later by the caller", ".tmp", false, false},
        {"the temporary file cannot be made", "/no/such/folder", true, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(path, std::ios::binary) << "old"; }
        disk::Replacement how;
        how.tempSuffix = c.tempSuffix;
        how.syncFolder = c.syncFolder;
        const std::string text = "new " + std::to_string(++round);
        const std::string why = disk::ReplaceWhole(path, text, how);
        EXPECT_EQ(why.empty(), !c.fails) << why;
        EXPECT_EQ(Read(path), c.fails ? "old" : text);
        EXPECT_EQ(Names(), std::vector<std::string>{"best"});
    }
    // The rename fails (a folder holds the name): the temporary file goes, the folder stays.
    fs::create_directories(dir / "taken" / "inside");
    EXPECT_FALSE(disk::ReplaceWhole((dir / "taken").string(), "x").empty());
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"best", "taken"}));
}

TEST_F(DiskFilesTest, AFileKeptOpenIsLockedAndTakesAdditionsAtItsEnd) {
    const std::string path = (dir / "game.moves").string();
    int fd = 0;
    disk::Replacement how;
    how.keptOpen = &fd;
    ASSERT_EQ(disk::ReplaceWhole(path, "seed 5\n", how), "");
    ASSERT_GE(fd, 0);
    // Another copy of the game must not take it for a crash's left-over.
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    ::lseek(fd, 0, SEEK_SET);
    ASSERT_TRUE(disk::WriteAll(fd, "place 1 0 0\n"));
    ::close(fd);
    EXPECT_EQ(Read(path), "seed 5\nplace 1 0 0\n");

    // Failing, it hands back no descriptor and leaves the file as it was.
    fd = 0;
    how.tempSuffix = "/no/such/folder";
    EXPECT_FALSE(disk::ReplaceWhole(path, "seed 6\n", how).empty());
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(Read(path), "seed 5\nplace 1 0 0\n");
}
