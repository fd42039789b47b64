// How a quad shows as a picture in both renderers: unknown art drawn flat and named once,
// pictures that keep their aspect drawn square, rounded panels' corners, painted sizes
// within their caps, and quads that show nothing dropped before anything is painted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ArtResolver.h"
#include "../BareScene.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"

using namespace zel;

namespace {

// A painter with one art of each kind.
class KindsPainter : public PicturePainter {
public:
    // The out-parameter is reset first, so nothing an earlier art set stays in it, even when the
    // answer is false. Where fields differ, the return sets them before the last comma and yields
    // true.
    bool FindSpec(const std::string& art, ArtSpec& out) const override {
        out = ArtSpec{};
        if (art == "flat" || art == "photo") return true;
        if (art == "icon") return out.keepAspect = true, true;
        if (art == "panel") return out.fit = ArtFit::NineSlice, out.cornerDesign = 24, true;
        // A negative design corner asks for fully round ends: the first test expects half the
        // shorter side, so a 400 x 100 box gets a radius of 50.
        if (art == "pill") return out.fit = ArtFit::NineSlice, out.cornerDesign = -1, true;
        return false;
    }
    ArtImage Paint(const std::string&, int) const override { return {}; }
};

// Every quad sits at (500, 700), which the first test checks again after resolving. The source
// stays at its default, so the tint test can start from a plain image and set the source itself.
DrawItem QuadOf(const Sprite* sprite, Vec2 size, Color color = {1, 1, 1, 1}) {
    DrawItem d;
    d.sprite = sprite;
    d.color = color;
    d.center = {500, 700};
    d.size = size;
    return d;
}

}  // namespace

// A panel's radius is its design corner times the design scale, at most half the shorter side: 24
// x 0.5 gives 12 and 24 x 2 gives 48, but a box 10 high stops at 5. A photo is painted at its
// longer side, a squared icon at its one side. The caps bound only the painted size: the 2000 x
// 1000 pill keeps a radius of 500 while its painted corner is kMaxCorner.
TEST(ArtResolverTest, EachKindOfArtGetsItsBoxCornerAndPaintedSize) {
    const struct {
        const char* art;  // nullptr: a flat rectangle
        Vec2 box;
        float designScale;
        const char* drawn;
        Vec2 shown;
        float radius;
        int painted;
    } cases[] = {
        {nullptr, {300, 40}, 0.5f, "flat", {300, 40}, 0, 0},
        {"no-such-art", {100, 50}, 0.5f, "flat", {100, 50}, 0, 0},
        {"photo", {300, 100}, 0.5f, "photo", {300, 100}, 0, 300},
        {"photo", {3000, 100}, 0.5f, "photo", {3000, 100}, 0, ArtResolver::kMaxEdge},
        {"photo", {1, 1}, 0.5f, "photo", {1, 1}, 0, ArtResolver::kMinEdge},
        {"icon", {120, 80}, 0.5f, "icon", {80, 80}, 0, 80},
        {"icon", {60, 200}, 0.5f, "icon", {60, 60}, 0, 60},
        {"icon", {80.3f, 80}, 0.5f, "icon", {80, 80}, 0, 80},
        {"panel", {400, 200}, 0.5f, "panel", {400, 200}, 12, 12},
        {"panel", {400, 200}, 2, "panel", {400, 200}, 48, 48},
        {"panel", {400, 10}, 2, "panel", {400, 10}, 5, 5},
        {"pill", {400, 100}, 0.5f, "pill", {400, 100}, 50, 50},
        {"pill", {2000, 1000}, 0.5f, "pill", {2000, 1000}, 500, ArtResolver::kMaxCorner},
        {"pill", {400, 2}, 0.5f, "pill", {400, 2}, 1, ArtResolver::kMinCorner},
    };
    KindsPainter painter;
    Log log;
    ArtResolver resolver(painter, &log);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.art ? c.art : "(flat)") + " " + std::to_string(c.box.x) + "x" + std::to_string(c.box.y));
        Sprite sprite;
        if (c.art) sprite.art = c.art;
        ArtQuad q;
        ASSERT_TRUE(resolver.Resolve(QuadOf(c.art ? &sprite : nullptr, c.box), c.designScale, q));
        EXPECT_EQ(q.art, c.drawn);
        EXPECT_FLOAT_EQ(q.item.size.x, c.shown.x);
        EXPECT_FLOAT_EQ(q.item.size.y, c.shown.y);
        EXPECT_FLOAT_EQ(q.item.center.x, 500);  // a squared picture stays centred in its box
        EXPECT_FLOAT_EQ(q.item.center.y, 700);
        EXPECT_FLOAT_EQ(q.radius, c.radius);
        EXPECT_EQ(q.size, c.painted);
    }
}

TEST(ArtResolverTest, UnknownArtIsNamedInTheLogOncePerArt) {
    KindsPainter painter;
    Log log;
    ArtResolver resolver(painter, &log);
    Sprite ghost{"ghost", "ghost", {1, 1, 1, 1}}, other{"other", "other", {1, 1, 1, 1}}, icon{"icon", "icon", {1, 1, 1, 1}};
    ArtQuad q;
    // Nine calls over three frames leave two lines: the resolver remembers an art it has already
    // named, and the known icon adds nothing.
    for (int frame = 0; frame < 3; ++frame)
        for (const Sprite* s : {&ghost, &icon, &other}) ASSERT_TRUE(resolver.Resolve(QuadOf(s, {50, 50}), 1, q));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "renderer: no drawing for art \"ghost\"; drawn flat");
    EXPECT_EQ(log.lines()[1].text, "renderer: no drawing for art \"other\"; drawn flat");
}

TEST(ArtResolverTest, QuadsThatShowNothingAreDropped) {
    const struct {
        const char* what;
        Vec2 box;
        Color item, sprite;
        bool shown;
    } cases[] = {
        {"a visible picture", {50, 50}, {1, 1, 1, 1}, {1, 1, 1, 1}, true},
        {"a faint picture", {50, 50}, {1, 1, 1, 0.01f}, {1, 1, 1, 1}, true},
        {"a box thinner than a tenth of a pixel", {50, 0.04f}, {1, 1, 1, 1}, {1, 1, 1, 1}, false},
        {"an image faded out", {50, 50}, {1, 1, 1, 0}, {1, 1, 1, 1}, false},
        {"a picture whose own colour is clear", {50, 50}, {1, 1, 1, 1}, {1, 1, 1, 0}, false},
        {"an alpha below zero (a tween's overshoot)", {50, 50}, {1, 1, 1, -0.2f}, {1, 1, 1, 1}, false},
    };
    KindsPainter painter;
    ArtResolver resolver(painter, nullptr);
    for (const auto& c : cases) {
        Sprite sprite{"photo", "photo", c.sprite};
        ArtQuad q;
        // Either alpha at zero is enough to drop the quad, while 0.01 still shows. One thin side
        // is enough too: the box 0.04 high goes although it is 50 wide.
        EXPECT_EQ(resolver.Resolve(QuadOf(&sprite, c.box, c.item), 1, q), c.shown) << c.what;
    }
}

TEST(ArtResolverTest, APictureIsTintedByItsImageButAParticleCarriesItsOwnColour) {
    zel::testing::BareScene bare;
    Scene& scene = bare.scene;
    Sprite spark{"spark", "photo", {1, 0.5f, 0, 1}};
    GameObject* burst = scene.CreateObject("Burst");
    burst->AddComponent<ParticleSystem>()->startFrame = &spark;

    KindsPainter painter;
    ArtResolver resolver(painter, &bare.log);
    ArtQuad q;
    DrawItem image = QuadOf(&spark, {40, 40}, {0.5f, 1, 1, 0.5f});
    ASSERT_TRUE(resolver.Resolve(image, 1, q));
    // The tint is the item's colour times the sprite's, channel by channel: 0.5 x 1, 1 x 0.5, 1 x
    // 0 and 0.5 x 1.
    EXPECT_FLOAT_EQ(q.tint.r, 0.5f);
    EXPECT_FLOAT_EQ(q.tint.g, 0.5f);
    EXPECT_FLOAT_EQ(q.tint.b, 0);
    EXPECT_FLOAT_EQ(q.tint.a, 0.5f);

    DrawItem particle = image;
    // Only the source differs from the image before. Its object has a ParticleSystem, so the
    // sprite's colour is left out: green stays 1 instead of 1 x 0.5.
    particle.source = burst;
    ASSERT_TRUE(resolver.Resolve(particle, 1, q));
    EXPECT_FLOAT_EQ(q.tint.r, 0.5f);
    EXPECT_FLOAT_EQ(q.tint.g, 1);
    EXPECT_FLOAT_EQ(q.tint.b, 1);
    EXPECT_FLOAT_EQ(q.tint.a, 0.5f);
}

TEST(ArtResolverTest, AColouredNameGivesBackItsArtAndColour) {
    // Channels that are whole 255ths survive the trip through two hex digits: 128 is 80 and 64 is
    // 40. The name has no digits for alpha.
    const Color orange{1, 128 / 255.f, 64 / 255.f, 1};
    EXPECT_EQ(ArtResolver::ColouredName("block", orange), "block|ff8040");
    std::string art;
    Color c;
    ArtResolver::SplitColouredName("block|ff8040", art, c);
    EXPECT_EQ(art, "block");
    EXPECT_FLOAT_EQ(c.r, orange.r);
    EXPECT_FLOAT_EQ(c.g, orange.g);
    EXPECT_FLOAT_EQ(c.b, orange.b);
    // The colour still holds the orange here, so a green of 1 shows that a name without a colour
    // part resets it instead of leaving it as it was.
    ArtResolver::SplitColouredName("block", art, c);
    EXPECT_EQ(art, "block");
    EXPECT_FLOAT_EQ(c.g, 1);
}
