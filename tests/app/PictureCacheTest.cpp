// The first screen's pictures kept in the data folder: a second launch takes them from the
// file, the same pixels as painted; another build, or a damaged file, paints afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/PictureCache.h"
#include "engine/log.h"
#include "scene/ArtPainter.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {

// The game's painter, counting what it is asked to paint.
class CountingPainter : public PicturePainter {
public:
    // Asking for a spec is passed straight on and not counted; the tests count paintings alone.
    bool FindSpec(const std::string& art, ArtSpec& out) const override { return inner_.FindSpec(art, out); }
    ArtImage Paint(const std::string& art, int pixels) const override {
        // Held through the inner painter's work, so calls from several threads paint one at a time
        // and the count stays exact.
        std::lock_guard<std::mutex> lock(mutex_);
        ++painted_;
        return inner_.Paint(art, pixels);
    }
    int painted() const { return painted_; }

private:
    ArtPainter inner_;
    mutable std::mutex mutex_;
    mutable int painted_ = 0;
};

// Gives each test a folder of its own, and plays launches of the program against the one cache
// file in it.
struct PictureCacheTest : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        // The running test's name is part of the folder's, so two tests of this fixture don't meet
        // in one file.
        dir = fs::temp_directory_path() /
              ("zellora-pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that was broken off before TearDown may have left, so that the first
        // launch finds no file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "pictures.cache").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // One launch: the first frame asks for these pictures, then the frame is on screen.
    std::map<std::string, ArtImage> Launch(CountingPainter& painter, const std::string& build,
                                           const std::vector<std::pair<std::string, int>>& first, Log* log = nullptr) {
        // The cache lives only for this call, so whatever a later launch knows of these pictures
        // it has from the file.
        PictureCache cache(painter, path, build, log);
        std::map<std::string, ArtImage> out;
        // Keyed by name and size, such as "logo@150", since the same art at another size is
        // another picture.
        for (const auto& [art, px] : first) out[art + "@" + std::to_string(px)] = cache.Paint(art, px);
        cache.Keep();
        return out;
    }
};

// Compares the fit and corner too, not just the pixels: a picture from the file must match a
// painted one in everything it carries.
bool Same(const ArtImage& a, const ArtImage& b) {
    return a.width == b.width && a.height == b.height && a.fit == b.fit && a.corner == b.corner && a.pixels == b.pixels;
}

// The painting counts of 3 in the tests below are the length of this list.
const std::vector<std::pair<std::string, int>> kHome = {{"logo", 150}, {"button", 43}, {"icon_gear", 42}};

}  // namespace

TEST_F(PictureCacheTest, TheNextLaunchTakesTheFirstScreensPicturesFromTheFile) {
    CountingPainter painter;
    const auto painted = Launch(painter, "build A", kHome);
    ASSERT_EQ(painter.painted(), 3);
    ASSERT_TRUE(fs::exists(path));
    const auto written = fs::last_write_time(path);

    // A new painter starts at 0, so its count covers the second launch alone.
    CountingPainter again;
    PictureCache cache(again, path, "build A", nullptr);
    for (const auto& [art, px] : kHome) {
        EXPECT_TRUE(cache.Kept(art, px)) << art;
        EXPECT_TRUE(Same(cache.Paint(art, px), painted.at(art + "@" + std::to_string(px)))) << art;
    }
    EXPECT_EQ(again.painted(), 0);
    EXPECT_FALSE(cache.Kept("logo", 151)) << "another size is painted";
    cache.Keep();
    EXPECT_EQ(fs::last_write_time(path), written) << "the file held just these pictures: it is not written again";
    // After the first frame nothing more is taken from the file or kept.
    EXPECT_FALSE(cache.Kept("logo", 150));
    // The same request that the file answered before Keep now goes to the painter, which takes the
    // count from 0 to 1.
    cache.Paint("logo", 150);
    EXPECT_EQ(again.painted(), 1);
}

TEST_F(PictureCacheTest, AnotherFirstScreenIsWrittenInPlaceOfTheLast) {
    CountingPainter painter;
    Launch(painter, "build A", kHome);
    CountingPainter second;
    {
        // The block ends this launch's cache before the next one opens the file.
        PictureCache cache(second, path, "build A", nullptr);
        cache.Paint("logo", 150);
        cache.Paint("block", 60);
        cache.Keep();
    }
    // The logo came from the file and only the block was painted.
    EXPECT_EQ(second.painted(), 1);
    PictureCache cache(second, path, "build A", nullptr);
    // The logo is written again although this launch never painted it: what counts is what the
    // launch asked for.
    EXPECT_TRUE(cache.Kept("logo", 150));
    EXPECT_TRUE(cache.Kept("block", 60));
    EXPECT_FALSE(cache.Kept("button", 43)) << "the last first screen did not show it";
}

TEST_F(PictureCacheTest, AnotherBuildOrADamagedFileIsPaintedAfresh) {
    // `spoil` changes the file between two launches, `build` is the identity of the second launch,
    // and `logged` says whether that launch must leave a line in the log. A new build is an
    // ordinary event and stays silent; a damaged file is reported.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> spoil;
        std::string build;
        bool logged;
    };
    const Case cases[] = {
        {"another build of the game", [](const std::string&) {}, "build B", false},
        {"a file cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }, "build A", true},
        {"a flipped byte among the pixels",
         [](const std::string& p) {
             // Opened for both reading and writing, the file keeps its contents; one byte in the
             // middle is overwritten and the size stays the same, so the length alone can't give
             // the damage away.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(fs::file_size(p) / 2));
             f.put('\x5a');
         },
         "build A", true},
        {"not a picture cache", [](const std::string& p) { std::ofstream(p) << "{\"HighScore\": 3}"; }, "build A", true},
        {"an empty file", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, "build A", true},
    };
    for (const Case& c : cases) {
        // Each case leaves a good file behind; without this the next case's first launch could
        // take its pictures from there instead of painting them.
        fs::remove(path);
        CountingPainter first;
        // Written as "build A" in every case, so only the case with "build B" differs by its
        // identity.
        const auto painted = Launch(first, "build A", kHome);
        c.spoil(path);
        Log log;
        CountingPainter again;
        {
            PictureCache cache(again, path, c.build, &log);
            for (const auto& [art, px] : kHome) {
                EXPECT_FALSE(cache.Kept(art, px)) << c.what;
                EXPECT_TRUE(Same(cache.Paint(art, px), painted.at(art + "@" + std::to_string(px)))) << c.what;
            }
            cache.Keep();
        }
        // All 3 are painted, even when just one byte or the file's second half is spoiled: the
        // file is refused as a whole, not picture by picture.
        EXPECT_EQ(again.painted(), 3) << c.what;
        EXPECT_EQ(!log.lines().empty(), c.logged) << c.what;
        // Written anew for this build: the launch after takes them from it again.
        CountingPainter third;
        // Opened with the case's own build, so in the first case this shows that "build B" has
        // replaced the file of "build A".
        PictureCache cache(third, path, c.build, nullptr);
        EXPECT_TRUE(cache.Kept("logo", 150)) << c.what;
    }
}

TEST_F(PictureCacheTest, AProgramWithoutAnIdentityKeepsNothing) {
    CountingPainter painter;
    // An empty build string stands for a program that can't be told from another; Launch still
    // calls Keep, which then writes no file.
    Launch(painter, "", kHome);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(PictureCache::ProgramBuild().empty()) << "the test program itself has a build ID or a file";
}
