// Kept so tests written against the earlier flow helpers still build: the flow scene is
// the real-scene fixture now (tests/TestGame.h). New tests use TestGame directly.
#pragma once

#include "../../TestGame.h"

namespace zel::testing {

struct FlowScene : TestGame {
    explicit FlowScene(PreferenceStore& store, DeploymentSettings d = {}) : TestGame(OnStore(store, std::move(d))) {}
    void Drag(Vec2 from, Vec2 to) { DragOnScreen(from, to); }
};

}  // namespace zel::testing
