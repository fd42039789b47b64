// 2D trigger boxes. At every physics step (fixed, 50 per second of game time by default,
// and also around each pointer event, so a drag is seen where it is: Scene::SyncTriggers)
// the scene finds the overlapping pairs of enabled boxes on active objects and reports,
// to the enabled components of both objects, in a fixed order:
//   ends first (pairs no longer overlapping, or whose box was disabled or whose object
//   was deactivated), then starts, then continuations of pairs already overlapping.
// Within each kind, pairs are ordered by the creation order of their boxes. Boxes marked
// static are never tested against each other.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace zel {

class BoxCollider2D : public Behaviour<BoxCollider2D> {
public:
    Vec2 size{100, 100};  // in the object's local units
    Vec2 offset{};
    bool isStatic = false;  // board cells: never moved by the game

    // World-space box, axis-aligned (rotation is ignored).
    void WorldBounds(float& xMin, float& yMin, float& xMax, float& yMax) const;
    std::uint64_t serial() const { return serial_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Scene;
    std::uint64_t serial_ = 0;
};

}  // namespace zel
