// Finding the controls a press could reach, and pressing one as a tap would.
#include "game/access/Controls.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Language.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace zel {

// The middle of the local rectangle is used instead of the object's position, which is its pivot
// and may lie on an edge.
Vec2 ScreenCentreOf(const GameObject& o, const Camera& camera, int screenW, int screenH) {
    float x0, y0, x1, y1;
    o.LocalRect(x0, y0, x1, y1);
    const Vec2 w = o.WorldMatrix().Apply({(x0 + x1) / 2, (y0 + y1) / 2});
    return camera.WorldToScreen({w.x, w.y, 0}, screenW, screenH);
}

std::vector<Control> ReachableControls(const Scene& scene, GameObject& canvas, const Camera& camera) {
    std::vector<Control> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        Control c;
        c.object = &o;
        if (auto* b = o.GetComponent<Button>(); b && b->enabled() && b->interactable) c.button = b;
        else if (auto* f = o.GetComponent<InputField>(); f && f->enabled() && f->interactable) c.field = f;
        if (c.button || c.field) {
            c.screen = ScreenCentreOf(o, camera, scene.screenWidth(), scene.screenHeight());
            if (scene.PointerTargetAt(c.screen, c.button ? PointerClick : PointerDown) == &o) out.push_back(c);
        }
        for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    walk(canvas);
    // Canvases drawn over the game's (the house ads' cards) have controls too.
    for (auto& root : scene.roots())
        if (root.get() != &canvas && root->GetComponent<Canvas>()) walk(*root);
    // Controls whose centres are within a few pixels of one height share a row.
    const float rowSlack = 0.01f * static_cast<float>(scene.screenHeight());
    std::stable_sort(out.begin(), out.end(), [rowSlack](const Control& a, const Control& b) {
        if (std::fabs(a.screen.y - b.screen.y) > rowSlack) return a.screen.y < b.screen.y;
        return a.screen.x < b.screen.x;
    });
    return out;
}

// Walks the tree afresh on each call. When several buttons share the operation, the first in the
// sorted list is returned; null means none is reachable now.
Button* ReachableButton(const Scene& scene, GameObject& canvas, const Camera& camera, const std::string& operation) {
    for (const Control& c : ReachableControls(scene, canvas, camera))
        if (c.button && c.button->operation == operation) return c.button;
    return nullptr;
}

// Calls the handler at once, without queueing input or repeating the hit test, so the control's
// object must still be alive. An empty control does nothing.
void PressControl(const Control& control) {
    if (control.button) control.button->OnPointerClick(PointerEventData{control.screen, control.screen, {}, false});
    else if (control.field) control.field->Focus();
}

std::string ControlName(const Control& control) {
    if (control.button) return control.button->operation;
    return control.object ? control.object->name : std::string();
}

ControlWords DescribeControl(const Control& control, const Language& language) {
    ControlWords w;
    if (!control.object) return w;
    const GameObject& o = *control.object;
    if (control.field) {
        w.field = true;
        w.value = control.field->text;
        w.label = control.field->placeholder.empty() ? o.name : language.Tr(control.field->placeholder);
        return w;
    }
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    // Every shown text on it, in order: a banner's badge and its line both name it.
    std::function<void(const GameObject&)> read = [&](const GameObject& g) {
        if (!g.activeInHierarchy()) return;
        if (const auto* text = g.GetComponent<Text>()) {
            // A settings switch says its state in its label ("Colour patterns: On"), in
            // English before it is translated.
            if (text->translate)
                for (const auto& [suffix, on] : {std::pair<const char*, int>{": On", 1}, {": Off", 0}})
                    if (endsWith(text->text, suffix)) w.on = on;
            // What the label shows: its words in the player's language, its numbers grouped.
            std::string t = text->translate ? language.Tr(text->text) : text->text;
            if (text->number) t = language.GroupDigits(t);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) w.label += (w.label.empty() ? "" : " ") + t;
        }
        for (const auto& ch : g.children()) read(*ch);
    };
    read(o);
    // In English the state is left out of the label, as a reader says it with the state.
    for (const auto& [suffix, on] : {std::pair<const char*, int>{": On", 1}, {": Off", 0}}) {
        const std::string s = suffix;
        if (endsWith(w.label, s)) {
            w.label.resize(w.label.size() - s.size());
            w.on = on;
        }
    }
    std::string name = o.name;
    // A sound switch is a pair of buttons, "MusicOn" shown while the music plays.
    for (const auto& [suffix, on] : {std::pair<const char*, int>{"On", 1}, {"Off", 0}}) {
        const std::string s = suffix;
        if (w.on < 0 && name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) w.on = on;
    }
    if (w.label.empty()) {
        // Icon buttons: the gear, the pause bars, the close cross, named by their objects.
        const std::string button = "Button";
        if (name.size() > button.size() && name.compare(name.size() - button.size(), button.size(), button) == 0)
            name.resize(name.size() - button.size());
        // TRANSLATORS: the names a screen reader gives the icon buttons (the gear, the pause
        // bars, the close cross).
        static const char* const kIconNames[] = {N_("Settings"), N_("Pause"), N_("Close")};
        const bool known = std::find(std::begin(kIconNames), std::end(kIconNames), name) != std::end(kIconNames);
        w.label = known ? language.Tr(name) : name;
    }
    return w;
}

}  // namespace zel
