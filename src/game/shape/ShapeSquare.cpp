// A piece square is shown and detectable together, or neither.
#include "game/shape/ShapeSquare.h"

#include "engine/physics.h"

namespace zel {

void ShapeSquare::ActivateShape() {
    if (auto* box = gameObject().GetComponent<BoxCollider2D>()) box->SetEnabled(true);
    gameObject().SetActive(true);
}

void ShapeSquare::DeactivateShape() {
    if (auto* box = gameObject().GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    gameObject().SetActive(false);
}

}  // namespace zel
