// Kept so tests written against the earlier main-area helpers still build: they are the
// real-scene fixture now (tests/TestGame.h). New tests use TestGame directly.
#pragma once

#include "../TestGame.h"

namespace zel::testing {

struct MainAreaScene : TestGame {
    explicit MainAreaScene(std::vector<ShapeData> catalogue, std::uint32_t seed = 7,
                           std::function<void(GameSceneRefs&)> beforeLoad = {})
        : TestGame(MainGame(std::move(catalogue), seed, std::move(beforeLoad))) {}
};

struct BoardDriver {
    TestGame& s;
    Vec2 HomeOf(int slot) const { return s.HomeOf(slot); }
    Vec2 PointerFor(int slot, int row, int col) const { return s.PointerFor(slot, row, col); }
    void Press(int slot) { s.Press(slot); }
    void Hold(int slot, int row, int col) { s.Hold(slot, row, col); }
    void MoveHeld(int slot, int row, int col) { s.MoveHeld(slot, row, col); }
    void Release() { s.Release(); }
    void Drag(int slot, int row, int col) { s.Drag(slot, row, col); }
};

}  // namespace zel::testing
