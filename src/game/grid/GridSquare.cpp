// Board cell behaviour: hover all-or-nothing through the board's count, placement,
// clearing bursts.
#include "game/grid/GridSquare.h"

#include "engine/physics.h"
#include "game/grid/Grid.h"

namespace zel {

void GridSquare::Start() { stateSelect = false; }

void GridSquare::RemapReferences(const CloneMap& m) {
    m(hoverImage);
    m(activeImage);
    m(normalImage);
    m(canCompletedImage);
    for (Image*& img : normalImages) m(img);
    m(ps);
}

std::pair<bool, const Sprite*> GridSquare::CanWeUseThisSquare() const {
    return {hoverImage->gameObject().activeSelf(), hoverImage->sprite};
}

void GridSquare::ShowHover(bool on) { hoverImage->gameObject().SetActive(on); }

void GridSquare::ActivateSquare(const Sprite* spriteActiveImage) {
    ShowHover(false);
    activeImage->sprite = spriteActiveImage;
    activeImage->gameObject().SetActive(true);
    Selected = true;
    SquareOccupied = true;
    isCheck = true;
}

void GridSquare::PlaceShapeOnBoard(const Sprite* spriteActiveImage) { ActivateSquare(spriteActiveImage); }

void GridSquare::Deactivate() {
    activeImage->gameObject().SetActive(false);
    canCompletedImage->gameObject().SetActive(false);
}

void GridSquare::clearOccupied() {
    Selected = false;
    SquareOccupied = false;
    isCheck = false;
}

void GridSquare::Emit(Vec3 rotation) {
    if (!ps) return;
    ps->shapeRotation = rotation;
    ps->startFrame = canCompletedImage->sprite;
    ps->Emit(3);
}

void GridSquare::SpawnEmit_row() { Emit(rotation_row); }
void GridSquare::SpawnEmit_column() { Emit(rotation_column); }

void GridSquare::TakeHoverPicture(BoxCollider2D& other) {
    if (const Image* img = other.gameObject().GetComponentInChildren<Image>()) hoverImage->sprite = img->sprite;
}

void GridSquare::OnTriggerEnter2D(BoxCollider2D& other) {
    if (SquareOccupied) return;
    Selected = true;
    TakeHoverPicture(other);
    // A shown hover stays shown when the count no longer matches; the next report hides it.
    if (Grid::Ins->CheckIsActivateHover()) {
        ShowHover(true);
        isCheck = true;
    }
    Grid::Ins->CheckIfAnyLineCanCompleted();
}

void GridSquare::OnTriggerStay2D(BoxCollider2D& other) {
    if (SquareOccupied) return;
    Selected = true;
    TakeHoverPicture(other);
    if (Grid::Ins->CheckIsActivateHover()) {
        isCheck = true;
        ShowHover(true);
    } else {
        ShowHover(false);
    }
    Grid::Ins->CheckIfAnyLineCanCompleted();
}

void GridSquare::OnTriggerExit2D(BoxCollider2D&) {
    if (SquareOccupied) return;
    Selected = false;
    isCheck = false;
    ShowHover(false);
    Grid::Ins->CheckIfAnyLineCanCompleted();
}

}  // namespace zel
