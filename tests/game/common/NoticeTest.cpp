// The on-screen notice: told when the store page cannot be opened, gone after a few
// seconds, replaced by a newer one, and never in the way of a press.
#include <gtest/gtest.h>

#include "../../TestGame.h"
#include "engine/draw.h"
#include "game/common/Notice.h"
#include "game/home/Rate.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct NoticeTest : LaunchTest {
    void SetUp() override {
        LaunchTest::SetUp();
        Launch();
    }
    Notice& notice() const { return *s->refs.notice; }
    // What a player sees of the notice: its text in this frame's draw list, if drawn.
    bool Drawn(const std::string& text) const {
        DrawList list;
        BuildDrawList(*s->scene, s->scene->screenWidth(), s->scene->screenHeight(), list);
        for (const DrawItem& item : list.items)
            if (item.kind == DrawItem::Label && item.text == text && item.color.a > 0) return true;
        return false;
    }
};

}  // namespace

TEST_F(NoticeTest, AStorePageThatCannotBeOpenedIsToldForAFewSeconds) {
    struct Case {
        bool opens;
        bool told;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens ? "the platform opens it" : "no browser");
        Launch();
        s->url.opens = c.opens;
        s->Tap("Rate.OpenAppOnGooglePlay");
        ASSERT_EQ(s->url.opened.size(), 1u);
        s->Seconds(0.5);
        EXPECT_EQ(Drawn(Rate::kCannotOpen), c.told);
        s->Seconds(2.5);
        EXPECT_EQ(Drawn(Rate::kCannotOpen), c.told) << "still readable after three seconds";
        s->Seconds(1.5);
        EXPECT_FALSE(Drawn(Rate::kCannotOpen));
        EXPECT_FALSE(notice().shown());
    }
}

TEST_F(NoticeTest, ANewerNoticeReplacesTheShownOneAndRunsItsOwnTime) {
    ASSERT_TRUE(Notice::Post(*s->scene, "first"));
    s->Seconds(2.5);
    ASSERT_TRUE(Notice::Post(*s->scene, "second"));
    s->Seconds(0.5);
    EXPECT_FALSE(Drawn("first"));
    EXPECT_TRUE(Drawn("second"));
    s->Seconds(2.5);  // past the first one's end
    EXPECT_TRUE(Drawn("second"));
    s->Seconds(1.5);
    EXPECT_FALSE(notice().shown());
}

TEST_F(NoticeTest, PressesGoThroughTheNoticeToWhatIsUnderIt) {
    const Vec2 centre = s->ScreenOf(notice().gameObject());
    GameObject* under = s->scene->RaycastPointer(centre);
    Notice::Post(*s->scene, "a long notice that covers the bottom of the screen");
    s->Seconds(1);
    ASSERT_TRUE(notice().shown());
    for (float dx : {-400.f, 0.f, 400.f}) {
        const Vec2 at{centre.x + dx, centre.y};
        GameObject* hit = s->scene->RaycastPointer(at);
        for (GameObject* o = hit; o; o = o->parent()) EXPECT_NE(o, &notice().gameObject()) << dx;
        if (dx == 0) {
            EXPECT_EQ(hit, under);
        }
    }
}
