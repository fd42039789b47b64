// The tutorial area: its own board, the single tray piece, the three tutorial shapes and
// the pointing hand over the gap of the current step.
#pragma once

#include "scene/GameScene.h"

namespace zel {

// Builds the tutorial under refs.instructionGame. Call after BuildBase (and BuildMainArea
// when the main game is built), inside the scene's load.
void BuildTutorialArea(GameSceneRefs& refs);

// The tutorial's shapes in step order: three along a row, three along a column, 2 x 2.
std::vector<ShapeData> TutorialShapes();

// Board geometry shared by the tutorial area and its tests (design units).
inline constexpr float kTutorialCellStep = 114;  // 220 wide at scale 0.5, plus 4
inline constexpr Vec2 kTutorialBoardOrigin{-3.5f * kTutorialCellStep, -3.5f * kTutorialCellStep + 150};
// Level with the main game's tray, so the piece sits where it will after the tutorial and a
// tall one stays clear of the banner strip.
inline constexpr Vec2 kTutorialTraySlot{0, -560};

}  // namespace zel
