// Lays the ranking panel out for browsing or for the score entry after a lost game.
#include "game/ranking/RankingLayout.h"

namespace zel {

void RankingLayout::Apply() {
    if (built_.empty()) {
        for (auto& child : gameObject().children()) built_.push_back({child.get(), child->transform.localPosition});
        builtHeight_ = transform().sizeDelta.y;
        builtAt_ = transform().localPosition;
    }
    const bool browsing = inputRow && !inputRow->activeSelf() && table && tableRoom;
    float shift = 0, roomShift = 0, height = builtHeight_;
    if (browsing) {
        // The band under the top edge (title, trophy, close and Daily) keeps its place
        // there, the table comes up under it, and the panel ends a margin below the
        // table. The panel then sits where its lower part stood: over home, it still
        // covers the controls of home's lower half whole, as the full panel does, and
        // leaves those above it clear.
        const float top = builtHeight_ / 2, half = table->transform.sizeDelta.y / 2;
        const float bottom = browseTableTop - 2 * half - browseMargin;
        height = top - bottom + browseTopAir;
        shift = -(top + bottom) / 2 - browseTopAir / 2;
        Vec3 roomBuilt{};
        for (const Place& p : built_)
            if (p.object == tableRoom) roomBuilt = p.built;
        roomShift = (browseTableTop - half) - (roomBuilt.y + table->transform.localPosition.y);
    }
    transform().sizeDelta.y = height;
    transform().localPosition = {builtAt_.x, builtAt_.y + (height - builtHeight_) / 2, builtAt_.z};
    for (const Place& p : built_) {
        Vec3 at = p.built;
        at.y += shift + (p.object == tableRoom ? roomShift : 0);
        p.object->transform.localPosition = at;
    }
}

}  // namespace zel
