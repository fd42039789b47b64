// Interface elements as data: pictures, images, labels, buttons, text fields, the canvas
// and the camera. The backends draw them; the game only sets their values.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace zel {

// A picture the backends know how to draw: `art` names the drawing (a rounded block,
// a panel, an icon ...) and `color` tints it.
struct Sprite {
    std::string name;
    std::string art;
    Color color{};
    // Shown over this picture when the player asks for colour marks (a symbol that tells
    // this colour from the others without seeing colour), and drawn instead of it in the
    // high-contrast look. Either may be absent.
    const Sprite* mark = nullptr;
    const Sprite* highContrast = nullptr;
};

class Image : public Behaviour<Image> {
public:
    const Sprite* sprite = nullptr;
    Color color{};
    // In the high-contrast look, drawn over this image, which is then shown at full
    // strength: a preview of something not yet there (a held piece's landing place) is
    // told from what is there by this frame, where the normal look fades it.
    const Sprite* contrastFrame = nullptr;
    bool raycastTarget = true;
    bool IsRaycastTarget() const override { return raycastTarget; }
};

enum class TextAlign { Left, Center, Right };

// A plain label.
class Text : public Behaviour<Text> {
public:
    std::string text;
    float fontSize = 48;
    Color color{};
    TextAlign align = TextAlign::Center;
    bool bold = true;
    // A text too wide or tall for the rectangle is drawn smaller, down to
    // `minimumScale` of its size, and then cut short with an ellipsis, so it never spills
    // over its neighbours. With shrinkToFit it only shrinks, however far (a seven-digit
    // score beside the crown is never cut).
    bool shrinkToFit = false;
    float minimumScale = 0.5f;
    // `text` is English, shown in the scene's language (Language.h); labels the scene
    // makes with a text of their own are marked so.
    bool translate = false;
    // `text` holds numbers in decimal, shown with the language's digit grouping.
    bool number = false;
    bool raycastTarget = false;
    bool IsRaycastTarget() const override { return raycastTarget; }
};

// A rich-text label: the same data, drawn by the rich-text renderer.
class RichText : public Text {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RichText>(*this); }
};

// A button bound to one operation without arguments. `operation` names it, e.g.
// "GameManager.Play", so scripts and tests can find the control that calls it.
class Button : public Behaviour<Button> {
public:
    std::function<void()> onClick;
    std::string operation;
    bool interactable = true;
    unsigned PointerEventMask() const override { return PointerClick; }
    void OnPointerClick(const PointerEventData&) override {
        if (interactable && onClick) onClick();
    }
};

// A one-line text entry. onValueChanged fires only when the text really changes.
class InputField : public Behaviour<InputField> {
public:
    std::string text;
    std::size_t characterLimit = 0;  // 0: no limit
    Text* textComponent = nullptr;
    std::string placeholder;
    std::function<void(const std::string&)> onValueChanged;
    bool interactable = true;
    // Keys that type a character into the field while it has the focus: they arrive as
    // its text, so they are not offered to the components that take keys.
    std::vector<Key> typedKeys;

    bool isFocused() const { return focused_; }
    void Focus();
    void Blur();
    void SetText(const std::string& value);  // as typing would: notifies on change
    void TypeText(const std::string& utf8);  // appends, respecting the limit
    void Backspace();

    unsigned PointerEventMask() const override { return PointerDown; }
    void OnPointerDown(const PointerEventData&) override { Focus(); }
    void OnDisable() override { Blur(); }
    void RemapReferences(const CloneMap& m) override { m(textComponent); }

private:
    bool focused_ = false;
};

// Stacks the children of its object from the top of its rectangle down, `spacing` apart,
// centred across; children that are inactive or being destroyed take no room. It arranges
// them whenever a child is moved under or away from the object, and when enabled.
class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup> {
public:
    float paddingTop = 0;
    float spacing = 0;
    void Arrange();
    void OnEnable() override { Arrange(); }
    void OnTransformChildrenChanged() override { Arrange(); }
};

// Marks the interface root that the renderer walks; the scene tags it "Canvas".
class Canvas : public Behaviour<Canvas> {
public:
    int sortingOrder = 0;
};

// An orthographic camera that shows `orthographicSize` world units above and below its
// centre; the frame of designWidth x designHeight world units is fitted into the screen.
class Camera : public Behaviour<Camera> {
public:
    float designWidth = 108;
    float designHeight = 192;
    Color background = Color::Rgb(24, 28, 48);

    float PixelsPerUnit(int screenW, int screenH) const;
    Vec2 WorldToScreen(Vec3 world, int screenW, int screenH) const;
    Vec3 ScreenToWorld(Vec2 screen, int screenW, int screenH) const;
};

// Keeps its object's rectangle over the whole screen, whatever the screen's shape (a
// dimmer or a backdrop behind a panel), through the camera that draws it. Sized on
// enable and every frame, so a resized window or a moving camera leaves no gap.
class ScreenFill : public Behaviour<ScreenFill> {
public:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
};

// Converts a screen point into the local point of an object's rectangle (relative to its
// pivot), through the camera that draws it.
Vec2 ScreenPointToLocalPointInRectangle(const GameObject& rect, Vec2 screen, const Camera& cam);

}  // namespace zel
