// The advertising and analytics part of the scene: a canvas of its own drawn over the
// game (banner strip, interstitial and rewarded cards of the house ads), the ad manager
// and the analytics start-up. Call last, inside the scene's load.
#pragma once

#include "scene/GameScene.h"

namespace zel {

// Design units of the banner strip: the bottom of the frame, below the tray and every
// control, so it never covers anything the player presses.
inline constexpr float kBannerHeight = 150;

void BuildAds(GameSceneRefs& refs);

}  // namespace zel
