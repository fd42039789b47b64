// Kept so tests written against the earlier whole-game helper still build: it is the
// real-scene fixture now (tests/TestGame.h). New tests use TestGame directly.
#pragma once

#include "../../TestGame.h"

namespace zel::testing {

struct WholeGame : TestGame {
    explicit WholeGame(PreferenceStore& prefs) : TestGame(OnStore(prefs)) { Frames(1); }
    void Press(Key key) { PressKey(key); }
};

}  // namespace zel::testing
