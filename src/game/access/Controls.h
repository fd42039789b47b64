// The controls a player can reach on the screen as it is: visible buttons and text fields
// under the interface root that a press at their centre would reach (nothing covers them,
// so a panel's shade hides what lies beneath it). Found anew each time, so controls that
// other screens add take part without being listed anywhere.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace zel {

class Button;
class Camera;
class GameObject;
class InputField;
class Language;
class Scene;

struct Control {
    GameObject* object = nullptr;
    Button* button = nullptr;     // or
    InputField* field = nullptr;
    Vec2 screen;                  // centre, screen pixels
};

// In reading order: top to bottom, then left to right.
std::vector<Control> ReachableControls(const Scene& scene, GameObject& canvas, const Camera& camera);
// The reachable button bound to `operation` (e.g. "GameManager.ShowPause"), or null.
Button* ReachableButton(const Scene& scene, GameObject& canvas, const Camera& camera, const std::string& operation);
Vec2 ScreenCentreOf(const GameObject& o, const Camera& camera, int screenW, int screenH);
// Does what a tap on the control does: a button's operation, a text field's focus.
void PressControl(const Control& control);
// The button's operation name; a text field is named by its object.
std::string ControlName(const Control& control);

// What a player is told a control is: its label as shown, in `language` ("Play"; "Settings"
// for the gear, from its object's name), and for a switch whether it is on.
struct ControlWords {
    std::string label;
    int on = -1;  // 1 on, 0 off, -1 not a switch
    bool field = false;
    std::string value;  // a text field's text
};
ControlWords DescribeControl(const Control& control, const Language& language);

}  // namespace zel
