// When a front end's frame loop must step the scene and redraw: a scene is busy while
// something on it moves or waits for its clock, and a frame is drawn only when its draw
// list differs from the one shown. The desktop window and the browser page share these.
#pragma once

#include "engine/draw.h"
#include "engine/scene.h"

namespace zel {

// Tweens, routines, notifications, particles or a save due soon: the scene needs frames.
bool SceneBusy(const Scene& scene);
// The two lists show the same pixels.
bool SameDrawList(const DrawList& a, const DrawList& b);

}  // namespace zel
