// The notice fades in, stays, fades out, then hides; its object is inactive while
// nothing is told, so it costs nothing and covers nothing.
#include "game/common/Notice.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"

namespace zel {

bool Notice::Post(Scene& scene, const std::string& text, const std::string& shown) {
    if (scene.services().log) scene.services().log->Info("notice: " + text);
    // The notice's object is inactive between notices, so it is looked up among the
    // canvas's children rather than by an active-only search.
    GameObject* canvas = scene.FindWithTag("Canvas");
    if (!canvas) return false;
    for (auto& child : canvas->children()) {
        if (child->tag != kTag) continue;
        if (auto* notice = child->GetComponent<Notice>()) {
            notice->Show(text, shown);
            return true;
        }
    }
    return false;
}

void Notice::Awake() {
    if (backdrop) backdropColour_ = backdrop->color;
    if (label) labelColour_ = label->color;
    // Neither part takes a press: what is under the notice stays playable.
    if (backdrop) backdrop->raycastTarget = false;
    if (label) label->raycastTarget = false;
}

void Notice::Show(const std::string& text, const std::string& shown) {
    text_ = text;
    if (label) {
        label->text = shown.empty() ? text : shown;
        label->translate = shown.empty();
    }
    if (running_) StopCoroutine(running_);
    running_ = 0;
    gameObject().SetActive(true);
    SetOpacity(0);
    running_ = StartCoroutine(Play());
}

void Notice::SetOpacity(float k) {
    if (backdrop) backdrop->color.a = backdropColour_.a * k;
    if (label) label->color.a = labelColour_.a * k;
}

Routine Notice::Play() {
    const double start = scene().time().time;
    const double fadeOutAt = fadeSeconds + holdSeconds, end = fadeOutAt + fadeSeconds;
    for (double t = 0; t < end; t = scene().time().time - start) {
        const double k = t < fadeSeconds ? t / fadeSeconds : t < fadeOutAt ? 1.0 : (end - t) / fadeSeconds;
        SetOpacity(static_cast<float>(std::clamp(k, 0.0, 1.0)));
        co_await NextFrame{};
    }
    running_ = 0;
    gameObject().SetActive(false);
}

}  // namespace zel
