// 2D trigger boxes. At every physics step (fixed, 50 per second of game time by default,
// and also around each pointer event, so a drag is seen where it is: Scene::SyncTriggers)
// the scene finds the overlapping pairs of enabled boxes on active objects and reports,
// to the enabled components of both objects, in a fixed order:
//   ends first (pairs no longer overlapping, or whose box was disabled or whose object
//   was deactivated), then starts, then continuations of pairs already overlapping.
// Within each kind, pairs are ordered by the creation order of their boxes. Boxes marked
// static are never tested against each other.
// A box whose object and ancestors kept their places since the last step is not measured
// again: its world box is kept from then, and a pair of two such boxes keeps its answer;
// only boxes that moved (or were switched on, resized, or made static or not) are tested
// against the rest. Finding that out is a look at each object's position, scale and
// rotation (GameObject::PlacementStamp): a transform is plain data, with no write to hook.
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
    // What the last physics step saw of this box, so a box that kept its place is not
    // measured again. Not carried over to a copy: a copy wakes with nothing seen.
    struct StepSeen {
        std::uint64_t stamp = 0;  // the object's placement stamp the bounds are for
        Vec2 size, offset;
        float bounds[4] = {};     // xMin, yMin, xMax, yMax
        bool finite = false;      // the bounds have a finite extent
        bool live = false;        // took part in the last step
        bool moved = false;       // in this step: its box is not the one of the last step
        bool isStatic = false;
    };
    std::uint64_t serial_ = 0;
    StepSeen seen_;
};

}  // namespace zel
