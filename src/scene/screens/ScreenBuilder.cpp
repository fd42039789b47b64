// The pieces every screen is made of: rounded buttons with icon and label, switch pairs,
// and panels over a shade that keeps presses off the screen below.
#include "scene/screens/ScreenBuilder.h"

#include <utility>

namespace zel {

Button* ScreenBuilder::MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                                  const char* picture, const char* icon, const std::string& label, float fontSize,
                                  const std::string& operation, std::function<void()> onClick) {
    GameObject* o = MakeRect(scene, name, parent, pos, size);
    AddImage(o, art.Get(picture), true);
    auto* b = o->AddComponent<Button>();
    b->operation = operation;
    b->onClick = std::move(onClick);
    const float iconSide = size.y * 0.6f;
    const float iconX = label.empty() ? 0 : -size.x / 2 + size.y * 0.5f;
    if (icon) AddImage(MakeRect(scene, "Icon", o, {iconX, 0}, {iconSide, iconSide}), art.Get(icon));
    if (!label.empty()) {
        // The label is centred in the room right of the icon, clear of it, and off the
        // button's rounded ends.
        const float left = icon ? iconX + iconSide / 2 + size.y * 0.08f : -size.x / 2 + size.y * 0.25f;
        const float right = size.x / 2 - size.y * (icon ? 0.2f : 0.25f);
        // A long label (a switch with its state, "Keep playing") is drawn smaller
        // rather than spilling over the button's rounded ends.
        AddLabel(scene, o, "Label", {(left + right) / 2, 0}, {right - left, size.y}, label, fontSize, false, kWhite)
            ->shrinkToFit = true;
    }
    return b;
}

void ScreenBuilder::Shade(GameObject* area) {
    GameObject* o = MakeRect(scene, "Shade", area, {0, 0}, {kDesignWidth, kDesignHeight});
    AddImage(o, art.Get("shade"), true);
    o->AddComponent<ScreenFill>();
}

GameObject* ScreenBuilder::Panel(GameObject* area, Vec2 size) {
    Shade(area);
    GameObject* o = MakeRect(scene, "Panel", area, {0, 0}, size);
    AddImage(o, art.Get("panel"), true);
    return o;
}

void ScreenBuilder::SwitchPair(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const char* onIcon,
                               const char* offIcon, const std::string& label, Button*& on, Button*& off,
                               const std::string& offOperation, std::function<void()> callOff,
                               const std::string& onOperation, std::function<void()> callOn) {
    on = MakeButton(parent, name + "On", pos, size, "button", onIcon, label, 46, offOperation, std::move(callOff));
    off = MakeButton(parent, name + "Off", pos, size, "buttonGrey", offIcon, label, 46, onOperation,
                     std::move(callOn));
    off->gameObject().SetActive(false);
}

}  // namespace zel
