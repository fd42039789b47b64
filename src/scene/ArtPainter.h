// The game's pictures, painted by code: rounded shaded blocks, board slots, panels,
// buttons, the heart, the pointing hand, the trophy and the switch icons. Every renderer
// (window, browser) draws them from here. Sizes are in pixels of the window; a picture
// may have an untinted overlay (the white shine on a block).
#pragma once

#include "engine/picture.h"

namespace zel {

// The high-contrast panel ("panel_hc") is a bright rim around a face this much of its tint.
constexpr float kContrastPanelFace = 0.043f;

class ArtPainter final : public PicturePainter {
public:
    bool FindSpec(const std::string& art, ArtSpec& out) const override;
    ArtImage Paint(const std::string& art, int pixels) const override;
};

}  // namespace zel
