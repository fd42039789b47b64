// The screens around the puzzle: home, the top bar's pause button, the pause, game-over,
// ranking, statistics, no-space, settings and new-game panels, the notice strip, and the
// managers that switch between them. Each screen's builder is in screens/.
#pragma once

#include "scene/GameScene.h"

namespace zel {

// Fills the panel objects made by BuildBase and puts the game manager (with the
// leaderboard controller) on refs.managers. Call after BuildBase and
// BuildMainArea, inside the scene's load.
void BuildScreens(GameSceneRefs& refs);

}  // namespace zel
