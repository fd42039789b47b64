// Praise word animation: about 1.1 seconds from appearing to going away.
#include "game/score/CheerFulText.h"

namespace zel {

Routine CheerFulText::Play() {
    Grow({kPeakScale, kPeakScale, 0.8f}, 0.3f);
    co_await WaitForSeconds{0.8f};
    ShrinkAway({0.3f, 0.3f, 0.3f}, 0.3f);
}

}  // namespace zel
