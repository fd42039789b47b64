// What a scene keeps for its game beside its objects: one per scene and per type, alive
// while the scene's objects are destroyed, gone with the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"

using namespace zel;

namespace {

std::vector<std::string> gJournal;

struct Tally {
    int n = 0;
    ~Tally() { gJournal.push_back("Tally gone at " + std::to_string(n)); }
};
struct Other {
    std::string text;
};

// Counts itself in the scene's tally when destroyed.
struct CountsOnDestroy : Behaviour<CountsOnDestroy> {
    void OnDestroy() override {
        ++scene().Local<Tally>().n;
        gJournal.push_back("object gone");
    }
};

}  // namespace

TEST(SceneLocal, OnePerSceneAndTypeLivingUntilTheObjectsAreGone) {
    gJournal.clear();
    {
        Scene first{Services{}}, second{Services{}};
        first.Local<Tally>().n = 5;
        first.Local<Other>().text = "first";
        EXPECT_EQ(first.Local<Tally>().n, 5);
        EXPECT_EQ(&first.Local<Tally>(), &first.Local<Tally>());
        EXPECT_EQ(second.Local<Tally>().n, 0);
        EXPECT_EQ(second.Local<Other>().text, "");
        first.CreateObject("a")->AddComponent<CountsOnDestroy>();
        first.CreateObject("b")->AddComponent<CountsOnDestroy>();
        first.Frame(1.f / 60);
        gJournal.clear();
    }
    // The second scene goes first (declared last), with an untouched tally; then the
    // first, whose objects count into its tally before it goes.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"Tally gone at 0", "object gone", "object gone", "Tally gone at 7"}));
}
