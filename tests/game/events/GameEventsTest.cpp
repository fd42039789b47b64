// The event hub: ordering, unsubscribe during a raise, nesting.
#include <gtest/gtest.h>

#include "game/events/GameEvents.h"

using namespace zel;

namespace {
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    GameEvent<>* channel = nullptr;
    GameEvents* hub = nullptr;
    void Hear() { out->push_back(name); }
    void HearAndLeave() {
        out->push_back(name + "-leaves");
        channel->Unsubscribe(this, &Listener::HearAndLeave);
    }
    void HearAndRaise() {
        out->push_back(name + "-raises");
        hub->SetShapeInactivate.Raise();
    }
};
}  // namespace

TEST(GameEventsTest, RaiseCallsTheListAsItWasAtTheStart) {
    GameEvent<> ch;
    std::vector<std::string> out;
    Listener a{&out, "a", &ch}, b{&out, "b", &ch};
    ch.Raise();  // empty: nothing happens
    ch.Subscribe(&a, &Listener::HearAndLeave);
    ch.Subscribe(&b, &Listener::Hear);
    ch.Raise();
    ch.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"a-leaves", "b", "b"}));

    // Unsubscribe removes the last equal callback; an absent one changes nothing.
    ch.Subscribe(&b, &Listener::Hear);
    ch.Unsubscribe(&a, &Listener::Hear);
    EXPECT_EQ(ch.Count(), 2u);
    ch.Unsubscribe(&b, &Listener::Hear);
    ch.Unsubscribe(&b, &Listener::Hear);
    ch.Unsubscribe(&b, &Listener::Hear);
    EXPECT_EQ(ch.Count(), 0u);
}

TEST(GameEventsTest, RaisesNest) {
    std::vector<std::string> out;
    GameEvents hub;
    Listener outer{&out, "outer", nullptr, &hub}, inner{&out, "inner"};
    hub.RequestNewShape.Subscribe(&outer, &Listener::HearAndRaise);
    hub.SetShapeInactivate.Subscribe(&inner, &Listener::Hear);
    hub.RequestNewShape.Raise();
    hub.RequestNewShape.Unsubscribe(&outer, &Listener::HearAndRaise);
    hub.SetShapeInactivate.Unsubscribe(&inner, &Listener::Hear);
    EXPECT_EQ(out, (std::vector<std::string>{"outer-raises", "inner"}));
    EXPECT_EQ(hub.RequestNewShape.Count(), 0u);
}
