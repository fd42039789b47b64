// Fading the pop-ups while a piece is held.
#include "game/score/PopUpFade.h"

#include "engine/scene.h"
#include "engine/ui.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

void PopUpFade::LateUpdate() {
    const bool held = scene().input().pointerHeld || (tray && tray->GetCurrentSelectedShape());
    const float alpha = held ? faintAlpha : 1.f;
    for (auto& popUp : gameObject().children())
        if (Text* label = popUp->GetComponent<Text>()) label->color.a = alpha;
}

}  // namespace zel
