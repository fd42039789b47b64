// The finger's places (through the interface camera) and its drags, shared by the tests
// and the script driver so both move pieces and press controls alike.
#include "scene/Finger.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene.h"
#include "engine/ui.h"

namespace zel {

namespace {

// The scripts' screen sits in the scene's as a window shows it: scaled to fit, centred.
// Headless, the two are the same.
VirtualScreen ScriptsScreen(const Scene& s) {
    return VirtualScreen::On(static_cast<float>(s.screenWidth()), static_cast<float>(s.screenHeight()));
}

}  // namespace

int Finger::width() const { return refs_.scene->screenWidth() > 0 ? refs_.scene->screenWidth() : VirtualScreen::kWidth; }
int Finger::height() const { return refs_.scene->screenHeight() > 0 ? refs_.scene->screenHeight() : VirtualScreen::kHeight; }

// Places are found on the scene's own screen, where the camera draws them, and given in
// the finger's screen: the game may be laid out for a wide window that the scripts'
// portrait screen only covers in part.
Vec2 Finger::ScreenOf(Vec3 world) const {
    const Vec2 s = refs_.uiCamera->WorldToScreen(world, width(), height());
    if (screen_ == Screen::Scene) return s;
    return ScriptsScreen(*refs_.scene).FromScreen(s);
}

Vec2 Finger::ScreenOfCanvas(Vec2 local) const {
    const Vec2 w = refs_.canvas->WorldMatrix().Apply(local);
    return ScreenOf({w.x, w.y, 0});
}

Vec2 Finger::CanvasOf(Vec3 world) const { return refs_.canvas->WorldMatrix().Inverse().Apply({world.x, world.y}); }

Vec2 Finger::CanvasOfScreen(Vec2 screen) const {
    if (screen_ == Screen::Scripts) {
        screen = ScriptsScreen(*refs_.scene).ToScreen(screen);
    }
    return CanvasOf(refs_.uiCamera->ScreenToWorld(screen, width(), height()));
}

// Uses the rectangle's midpoint because an object's origin need not be its centre: a rectangle
// from 0 to 100 gives 50.
Vec2 Finger::CentreOf(const GameObject& o) const {
    float x0, y0, x1, y1;
    o.LocalRect(x0, y0, x1, y1);
    const Vec2 w = o.WorldMatrix().Apply({(x0 + x1) / 2, (y0 + y1) / 2});
    return ScreenOf({w.x, w.y, 0});
}

Button* Finger::FindButton(const std::string& name) const {
    Button* found = nullptr;
    std::vector<std::string> classes;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // Leaving here skips the children too, so nothing under a hidden panel is found.
        if (!o.activeInHierarchy()) return;
        if (auto* b = o.GetComponent<Button>()) {
            const std::string& op = b->operation;
            const auto dot = op.find('.');
            if (op == name || (dot != std::string::npos && op.substr(dot + 1) == name)) {
                found = b;
                // Without a dot the whole operation counts as its own class.
                const std::string cls = op.substr(0, dot);
                bool seen = false;
                for (auto& c : classes) seen |= c == cls;
                if (!seen) classes.push_back(cls);
            }
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    walk(*refs_.canvas);
    if (refs_.adsCanvas) walk(*refs_.adsCanvas);
    // Several buttons of one class are not ambiguous: the last one walked wins.
    return classes.size() > 1 ? nullptr : found;
}

GameObject* Finger::TopmostAt(Vec2 screen) const {
    if (screen_ == Screen::Scripts) {
        screen = ScriptsScreen(*refs_.scene).ToScreen(screen);
    }
    return refs_.scene->RaycastPointer(screen);
}

// The ninth cell starts the second row, so this holds for boards eight cells wide.
Finger::BoardFrame Finger::FrameOf(const GameObject& cell0, const GameObject& cell1, const GameObject& cell8) const {
    const Vec2 c0 = CanvasOf(cell0.WorldPosition());
    return {c0, CanvasOf(cell1.WorldPosition()) - c0, CanvasOf(cell8.WorldPosition()) - c0};
}

void Finger::DragOnCanvas(Vec2 from, Vec2 to, Drag how) {
    Press(ScreenOfCanvas(from));
    // Counting from 1 makes the last step land on the target: four moves stop at 1/4, 1/2, 3/4 and
    // 1. Zero moves skip the loop, and with it the division.
    for (int k = 1; k <= how.moves; ++k) MoveTo(ScreenOfCanvas(from + (to - from) * (static_cast<float>(k) / how.moves)));
    for (int k = 0; k < how.hold; ++k) MoveTo(ScreenOfCanvas(to));
    if (how.release) Release(ScreenOfCanvas(to));
}

}  // namespace zel
