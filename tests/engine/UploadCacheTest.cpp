// The renderers' kept pictures: which kept size stands in for a size not painted yet, and
// when idle pictures go (only past the cap, only after the idle frames), each freed once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UploadCache.h"

using namespace zel;

namespace {

using Cache = UploadCache<int>;

}  // namespace

TEST(UploadCacheTest, TheNearestKeptSizeStandsInPreferringABiggerOne) {
    const struct {
        std::vector<int> kept;
        int wanted, got;
    } cases[] = {
        {{}, 100, 0},
        {{100}, 100, 100},
        {{80, 120, 200}, 100, 120},
        {{200, 120, 80}, 100, 120},
        {{40, 80}, 100, 80},
        {{80, 100}, 90, 100},
        {{300}, 20, 300},
    };
    for (const auto& c : cases) {
        Cache cache;
        cache.NextFrame();
        for (int s : c.kept) cache.Add({"block|ffffff", s}, s);
        cache.Add({"block|ff0000", c.wanted}, 1);  // the same art in another colour never stands in
        cache.Add({"blocks|ffffff", c.wanted}, 1);
        EXPECT_EQ(cache.NearestSize("block|ffffff", c.wanted), c.got) << "wanted " << c.wanted;
    }
}

TEST(UploadCacheTest, IdlePicturesGoOnlyPastTheCapAndAfterTheIdleFrames) {
    constexpr auto kKeep = Cache::kKeep;
    constexpr auto kIdle = Cache::kIdleFrames;
    const struct {
        const char* what;
        std::size_t kept;      // pictures kept, all added in the first frame
        std::uint64_t idle;    // frames after it that draw only the first picture
        std::size_t left;
    } cases[] = {
        {"at the cap, long idle", kKeep, kIdle + 50, kKeep},
        {"past the cap, idle exactly the idle frames", kKeep + 1, kIdle, kKeep + 1},
        {"past the cap, idle one frame more", kKeep + 1, kIdle + 1, 1},
        {"far past the cap, long idle", kKeep + 100, kIdle + 50, 1},
    };
    for (const auto& c : cases) {
        Cache cache;
        cache.NextFrame();
        for (std::size_t i = 0; i < c.kept; ++i) cache.Add({"art" + std::to_string(i), 64}, static_cast<int>(i));
        std::vector<int> freed;
        const auto free = [&](int& p) { freed.push_back(p); };
        cache.Evict(free);
        for (std::uint64_t f = 0; f < c.idle; ++f) {
            cache.NextFrame();
            ASSERT_NE(cache.Find({"art0", 64}), nullptr);
            cache.Evict(free);
        }
        EXPECT_EQ(cache.size(), c.left) << c.what;
        EXPECT_EQ(freed.size() + cache.size(), c.kept) << c.what << ": each picture that went is freed once";
        EXPECT_TRUE(cache.Has({"art0", 64})) << c.what << ": the picture drawn every frame stays";
    }
}

TEST(UploadCacheTest, APictureDrawnAgainIsNoLongerIdle) {
    Cache cache;
    cache.NextFrame();
    for (std::size_t i = 0; i <= Cache::kKeep; ++i) cache.Add({"art" + std::to_string(i), 64}, static_cast<int>(i));
    for (std::uint64_t f = 0; f < Cache::kIdleFrames + 1; ++f) {
        cache.NextFrame();
        if (f == Cache::kIdleFrames / 2) cache.Find({"art7", 64});  // a pop-up shown once meanwhile
        cache.Evict([](int&) {});
    }
    EXPECT_TRUE(cache.Has({"art7", 64}));
    EXPECT_FALSE(cache.Has({"art8", 64}));
    EXPECT_EQ(cache.FramesDrawn({"art7", 64}), 2u);
}

TEST(UploadCacheTest, FramesDrawnCountEachFrameOnce) {
    Cache cache;
    cache.NextFrame();
    cache.Add({"block|ffffff", 90}, 1);
    cache.Find({"block|ffffff", 90});  // drawn twice in its first frame
    for (int f = 0; f < 4; ++f) {
        cache.NextFrame();
        cache.Find({"block|ffffff", 90});
        cache.Find({"block|ffffff", 90});
    }
    EXPECT_EQ(cache.FramesDrawn({"block|ffffff", 90}), 5u);
    EXPECT_EQ(cache.FramesDrawn({"block|ffffff", 60}), 0u);
}
