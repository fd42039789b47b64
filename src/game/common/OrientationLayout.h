// Lays the game out for the window's shape: the portrait column on a tall screen, and on a
// wide one (a desktop window, a phone turned sideways) the board and the tray side by
// side with the panels centred and scaled to the lower frame. Each object it moves keeps
// its portrait place and scale from the scene and has a landscape place and scale.
#pragma once

#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class OrientationLayout : public Behaviour<OrientationLayout> {
public:
    struct Entry {
        GameObject* object = nullptr;
        Vec3 portrait{}, landscape{};
        Vec3 portraitScale{1, 1, 1};
        float landscapeScale = 1;  // times the portrait scale
        // Called with the place chosen (and whether it is the landscape one) instead of
        // setting it: a tray piece's home, the tutorial hand's path. Or null.
        std::function<void(Vec3, bool)> place;
    };

    Camera* camera = nullptr;
    Vec2 portraitFrame{}, landscapeFrame{};  // the camera's design frame in each shape

    // `o`'s place and scale when the layout wakes are its portrait ones.
    Entry& Add(GameObject* o, Vec3 landscape, float landscapeScale = 1, std::function<void(Vec3, bool)> place = {});

    bool landscape() const { return landscape_; }
    // A screen wider than it is tall is laid out in landscape.
    static bool IsLandscape(int screenW, int screenH) { return screenW > screenH; }

    void Awake() override;
    void Update() override { Apply(false); }

private:
    void Apply(bool always);

    std::vector<Entry> entries_;
    bool landscape_ = false;
};

}  // namespace zel
