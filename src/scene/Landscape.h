// The game's landscape layout, for a wide window or a phone turned sideways: the board on
// the left with the score above it, the tray as a column on the right, the home screen in
// two columns, and the panels centred, scaled to the lower frame where they are tall.
// Call after every other part of the scene is built, inside the scene's load.
#pragma once

#include "scene/GameScene.h"

namespace zel {

// The camera's frame in landscape, in design units: the board and the tray side by side,
// and below them room for the banner strip along the screen's bottom edge.
inline constexpr float kLandscapeWidth = 2000;
inline constexpr float kLandscapeHeight = 1300;

void BuildLandscapeLayout(GameSceneRefs& refs);

}  // namespace zel
