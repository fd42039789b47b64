// Interface elements with behaviour of their own: the text field's focus and editing, and
// the camera's mapping between world and screen.
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "protocol/Utf8Codec.h"

namespace zel {

void InputField::Focus() {
    if (!interactable) return;
    Scene& s = scene();
    if (focused_) {
        // Tapped again while edited: a phone whose keyboard was put away shows it again.
        if (auto* ti = s.services().textInput) ti->Begin();
        return;
    }
    if (s.focusedField_ && s.focusedField_ != this) s.focusedField_->Blur();
    focused_ = true;
    s.focusedField_ = this;
    if (auto* ti = s.services().textInput) ti->Begin();
}

void InputField::Blur() {
    if (!focused_) return;
    focused_ = false;
    Scene& s = scene();
    if (s.focusedField_ == this) s.focusedField_ = nullptr;
    if (auto* ti = s.services().textInput) ti->End();
}

void InputField::SetText(const std::string& value) {
    // A text from elsewhere (a stored name) is held to what typing allows: whole characters
    // only (a stray byte is no letter the player typed), and no more than the limit.
    const std::string valid = DropInvalidUtf8(value);
    const std::string kept = characterLimit ? valid.substr(0, Utf8PrefixBytes(valid, characterLimit)) : valid;
    if (kept == text) return;
    text = kept;
    if (textComponent) textComponent->text = text;
    if (onValueChanged) onValueChanged(text);
}

void InputField::TypeText(const std::string& utf8) {
    // The limit counts characters, not bytes; only the part that fits is looked at, so a
    // long paste costs no more than the characters it adds.
    std::size_t room = std::string::npos;
    if (characterLimit) {
        const std::size_t length = CountUtf8(text);
        if (length >= characterLimit) return;
        room = characterLimit - length;
    }
    const std::string typed = DropInvalidUtf8(utf8);
    SetText(text + typed.substr(0, Utf8PrefixBytes(typed, room)));
}

void InputField::Backspace() {
    if (text.empty()) return;
    SetText(text.substr(0, Utf8PrefixBytes(text, CountUtf8(text) - 1)));
}

void VerticalLayoutGroup::Arrange() {
    float x0, y0, x1, y1;
    gameObject().LocalRect(x0, y0, x1, y1);
    float top = y1 - paddingTop;
    for (auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->isBeingDestroyed()) continue;
        const float h = ch->transform.sizeDelta.y * ch->transform.localScale.y;
        // The child's pivot sits at its own fraction of its height below the running top.
        ch->transform.localPosition.x = (x0 + x1) / 2 + (ch->transform.pivot.x - 0.5f) * ch->transform.sizeDelta.x;
        ch->transform.localPosition.y = top - (1 - ch->transform.pivot.y) * h;
        top -= h + spacing;
    }
}

float Camera::PixelsPerUnit(int screenW, int screenH) const {
    return std::min(static_cast<float>(screenW) / designWidth, static_cast<float>(screenH) / designHeight);
}

Vec2 Camera::WorldToScreen(Vec3 world, int screenW, int screenH) const {
    const float ppu = PixelsPerUnit(screenW, screenH);
    const Vec3 c = gameObject().WorldPosition();
    return {screenW * 0.5f + (world.x - c.x) * ppu, screenH * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen, int screenW, int screenH) const {
    const float ppu = PixelsPerUnit(screenW, screenH);
    const Vec3 c = gameObject().WorldPosition();
    return {c.x + (screen.x - screenW * 0.5f) / ppu, c.y - (screen.y - screenH * 0.5f) / ppu, 0};
}

void ScreenFill::Fit() {
    GameObject& self = gameObject();
    const GameObject* parent = self.parent();
    if (!parent) return;
    const Camera* cam = nullptr;
    for (auto& root : scene().roots())
        if (root->activeInHierarchy() && (cam = root->GetComponentInChildren<Camera>())) break;
    if (!cam) return;
    const float w = static_cast<float>(scene().screenWidth()), h = static_cast<float>(scene().screenHeight());
    // A tenth of the screen more on every side: a camera shake never opens a gap.
    const Vec2 a = ScreenPointToLocalPointInRectangle(*parent, {-0.1f * w, -0.1f * h}, *cam);
    const Vec2 b = ScreenPointToLocalPointInRectangle(*parent, {1.1f * w, 1.1f * h}, *cam);
    Transform& t = self.transform;
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    const Vec2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
    t.localPosition = {centre.x, centre.y, t.localPosition.z};
    const float sx = t.localScale.x != 0 ? t.localScale.x : 1, sy = t.localScale.y != 0 ? t.localScale.y : 1;
    t.sizeDelta = {std::fabs(b.x - a.x) / std::fabs(sx), std::fabs(b.y - a.y) / std::fabs(sy)};
}

Vec2 ScreenPointToLocalPointInRectangle(const GameObject& rect, Vec2 screen, const Camera& cam) {
    const Scene& s = rect.scene();
    const Vec3 w = cam.ScreenToWorld(screen, s.screenWidth(), s.screenHeight());
    return rect.WorldMatrix().Inverse().Apply({w.x, w.y});
}

}  // namespace zel
