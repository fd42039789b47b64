// The main piece's drop goes to the main board's placement channel.
#include "game/shape/Shape.h"

#include "game/grid/Grid.h"
#include "game/shape/ShapeSquare.h"

namespace zel {

namespace {
constexpr float kRefusedAlpha = 0.4f;
}

void Shape::RequestPlacement() { GameEvents::Of(scene()).CheckIfShapeCanBePlace.Raise(); }

// Works out both looks afresh and repaints only when one flips. Once the piece is home or has no
// squares showing, both come out false, so the fade and the frame are taken off again.
void Shape::LateUpdate() {
    bool refused = false, landing = false;
    Grid* grid = Grid::Ins(scene());
    if (grid && !IsOnStartPosition() && IsAnyOfShapeSquareActive()) {
        // Over the board: the piece's centre inside the board's rectangle.
        const GameObject& board = grid->gameObject();
        // The centre goes through the board's inverse matrix because LocalRect is in the board's
        // own units.
        const Vec3 w = gameObject().WorldPosition();
        const Vec2 p = board.WorldMatrix().Inverse().Apply({w.x, w.y});
        float x0, y0, x1, y1;
        board.LocalRect(x0, y0, x1, y1);
        const bool over = p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        // The grid is asked only when the piece is over it, and the two flags can't both be true.
        refused = over && !grid->CheckIsActivateHover();
        landing = over && !refused;
    }
    if (refused != refusedLook_) ShowRefused(refused);
    if (landing != landingLook_) ShowLanding(landing);
}

// Covers the whole pool, hidden squares too, so none comes back faded in a later shape.
void Shape::ShowRefused(bool on) {
    refusedLook_ = on;
    for (GameObject* square : squares())
        if (Image* img = square->GetComponentInChildren<Image>()) img->color.a = on ? kRefusedAlpha : 1.f;
}

void Shape::ShowLanding(bool on) {
    landingLook_ = on;
    for (GameObject* square : squares())
        if (auto* ss = square->GetComponent<ShapeSquare>(); ss && ss->occupiedImage)
            ss->occupiedImage->contrastFrame = on ? ss->previewFrame : nullptr;
}

}  // namespace zel
