// Switching the game between its portrait and landscape layouts as the screen's shape changes.
#include "game/common/OrientationLayout.h"

#include "engine/scene.h"

namespace zel {

// Objects are added before Awake, which saves their current transforms as the portrait state;
// after that, entries are placed again only when the screen's shape flips. The returned reference
// may dangle after another Add, since the vector can reallocate.
OrientationLayout::Entry& OrientationLayout::Add(GameObject* o, Vec3 landscape, float landscapeScale,
                                                 std::function<void(Vec3, bool)> place) {
    Entry e;
    e.object = o;
    e.landscape = landscape;
    e.landscapeScale = landscapeScale;
    e.place = std::move(place);
    entries_.push_back(std::move(e));
    return entries_.back();
}

void OrientationLayout::Awake() {
    for (Entry& e : entries_) {
        e.portrait = e.object->transform.localPosition;
        e.portraitScale = e.object->transform.localScale;
        // Overwrites the z given to Add, so an object keeps its depth in both shapes.
        e.landscape.z = e.portrait.z;
    }
    // Forced, because landscape_ starts false and a portrait screen would otherwise count as
    // unchanged.
    Apply(true);
}

void OrientationLayout::Apply(bool always) {
    const bool wide = IsLandscape(scene().screenWidth(), scene().screenHeight());
    if (!always && wide == landscape_) return;
    landscape_ = wide;
    if (camera) {
        const Vec2 frame = wide ? landscapeFrame : portraitFrame;
        camera->designWidth = frame.x;
        camera->designHeight = frame.y;
    }
    for (Entry& e : entries_) {
        const Vec3 at = wide ? e.landscape : e.portrait;
        // Computed from the saved scale, so repeated flips don't compound: 2 at 0.5 is 1 every
        // time.
        e.object->transform.localScale = wide ? e.portraitScale * e.landscapeScale : e.portraitScale;
        if (e.place)
            e.place(at, wide);
        else
            e.object->transform.localPosition = at;
    }
}

}  // namespace zel
