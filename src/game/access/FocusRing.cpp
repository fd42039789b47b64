// Moving the focus: the nearest control in the arrow's direction, favouring ones straight
// ahead; with none further that way the focus stays where it is, as the layout shows it,
// rather than jumping round to the other side (every control is reached through its
// neighbours).
#include "game/access/FocusRing.h"

#include <cmath>
#include <limits>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/access/Controls.h"

namespace zel {

namespace {

int IndexOf(const std::vector<Control>& controls, const GameObject* o) {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].object == o) return static_cast<int>(i);
    return -1;
}

int Neighbour(const std::vector<Control>& controls, int from, Vec2 dir) {
    const Vec2 c0 = controls[static_cast<std::size_t>(from)].screen;
    // First the controls within the arrow's cone; failing them, any further that way (the
    // close control up in a corner).
    for (const float cone : {2.f, std::numeric_limits<float>::max()}) {
        int best = -1;
        float bestScore = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (static_cast<int>(i) == from) continue;
            const Vec2 d = controls[i].screen - c0;
            const float ahead = d.x * dir.x + d.y * dir.y;
            const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
            if (ahead <= 1 || aside > cone * ahead) continue;  // not in that direction
            const float score = ahead + 2 * aside;
            if (score < bestScore) bestScore = score, best = static_cast<int>(i);
        }
        if (best >= 0) return best;
    }
    return from;
}

int Nearest(const std::vector<Control>& controls, Vec2 at) {
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Vec2 d = controls[i].screen - at;
        if (d.x * d.x + d.y * d.y < bestD) bestD = d.x * d.x + d.y * d.y, best = static_cast<int>(i);
    }
    return best;
}

// The screen's main control is its largest (Play on the home screen); among equals, the
// first in reading order (Resume on the pause panel). The banner strip along the bottom
// is not the screen's.
int MainControl(const std::vector<Control>& controls) {
    int best = 0;
    float bestArea = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].button && controls[i].button->operation == "HouseAds.OpenBanner") continue;
        const Vec2 size = controls[i].object->RectSize();
        const float area = size.x * size.y;
        if (area > bestArea * 1.01f) bestArea = area, best = static_cast<int>(i);
    }
    return best;
}

}  // namespace

bool FocusRing::OnKeyDown(Key key) {
    if (!canvas || !uiCamera) return false;
    Vec2 dir{};
    switch (key) {
        case Key::Left: dir = {-1, 0}; break;
        case Key::Right: dir = {1, 0}; break;
        case Key::Up: dir = {0, -1}; break;  // screen y grows downwards
        case Key::Down: dir = {0, 1}; break;
        case Key::Return:
        case Key::Space: break;
        default: return false;
    }
    const auto controls = ReachableControls(scene(), *canvas, *uiCamera);
    if (controls.empty()) return false;
    const int at = IndexOf(controls, focused_);
    if (at < 0) {
        // The first key shows the ring on the screen's main control.
        focused_ = controls[static_cast<std::size_t>(MainControl(controls))].object;
    } else if (dir.x != 0 || dir.y != 0) {
        focused_ = controls[static_cast<std::size_t>(Neighbour(controls, at, dir))].object;
    } else {
        const Control pressed = controls[static_cast<std::size_t>(at)];
        PressControl(pressed);
        // A control that stays on screen but takes no more presses (Send after a send)
        // hands the ring to the nearest control, so the keys go on from where they were.
        const auto now = ReachableControls(scene(), *canvas, *uiCamera);
        const bool disabled = pressed.button && !pressed.button->interactable && pressed.object->activeInHierarchy();
        if (disabled && IndexOf(now, pressed.object) < 0 && !now.empty())
            focused_ = now[static_cast<std::size_t>(Nearest(now, pressed.screen))].object;
    }
    ShowRing();
    return true;
}

void FocusRing::Update() { ShowRing(); }

std::string FocusRing::focusedName() const {
    if (!focused_ || !canvas || !uiCamera) return {};
    const auto controls = ReachableControls(scene(), *canvas, *uiCamera);
    const int at = IndexOf(controls, focused_);
    return at < 0 ? std::string() : ControlName(controls[static_cast<std::size_t>(at)]);
}

const GameObject* FocusRing::focusedObject() const {
    if (!focused_ || !canvas || !uiCamera) return nullptr;
    const auto controls = ReachableControls(scene(), *canvas, *uiCamera);
    const int at = IndexOf(controls, focused_);
    return at < 0 ? nullptr : controls[static_cast<std::size_t>(at)].object;
}

void FocusRing::FocusOn(const GameObject* control) {
    if (!canvas || !uiCamera) return;
    for (const Control& c : ReachableControls(scene(), *canvas, *uiCamera))
        if (c.object == control) focused_ = c.object;
    ShowRing();
}

void FocusRing::ShowRing() {
    GameObject* control = nullptr;
    if (focused_ && canvas && uiCamera) {
        const auto controls = ReachableControls(scene(), *canvas, *uiCamera);
        const int at = IndexOf(controls, focused_);
        if (at >= 0) control = controls[static_cast<std::size_t>(at)].object;
    }
    focused_ = control;
    if (!ring) return;
    if (!control) {
        if (ring->activeSelf()) ring->SetActive(false);
        return;
    }
    // The control's rectangle in the canvas's units, grown by the margin.
    float x0, y0, x1, y1;
    control->LocalRect(x0, y0, x1, y1);
    const Affine2 toCanvas = canvas->WorldMatrix().Inverse() * control->WorldMatrix();
    const Vec2 a = toCanvas.Apply({x0, y0}), b = toCanvas.Apply({x1, y1});
    ring->transform.localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    ring->transform.sizeDelta = {std::fabs(b.x - a.x) + 2 * margin, std::fabs(b.y - a.y) + 2 * margin};
    if (!ring->activeSelf()) ring->SetActive(true);
}

}  // namespace zel
