// The main game area: the board with its cell template, the tray with its three slots,
// the score keeper with its labels and pop-up templates, the heart badge and the camera
// shake. Call after BuildBase, inside the scene's load.
#pragma once

#include <vector>

#include "game/shape/ShapeData.h"
#include "scene/GameScene.h"

namespace zel {

// Layout of the main area, in design units (canvas-local, y up).
namespace main_area {
inline constexpr float kBoardCentreY = 150;
inline constexpr float kCellTemplateSize = 220;  // drawn at half size: 110
inline constexpr float kCellScale = 0.5f;
inline constexpr float kCellGap = 6;             // so cells sit 116 apart
inline constexpr float kTrayY = -560;
inline constexpr float kTraySlotX[3] = {-350, 0, 350};
// Big enough that a one-row piece, lifted by 100 on the press, is still under the finger
// at the release, so a tap counts as a tap on it.
inline constexpr float kTrayScale = 0.6f;
inline constexpr float kTopBarY = 820;
}  // namespace main_area

void BuildMainArea(GameSceneRefs& refs, std::vector<ShapeData> catalogue);

}  // namespace zel
