// The tutorial cell's looks, flags and overlap handling.
#include "game/instruction/GridSquareInstr.h"

#include "engine/physics.h"
#include "game/instruction/GridInstruc.h"

namespace zel {

namespace {
void Show(Image* img, bool on) {
    if (img) img->gameObject().SetActive(on);
}
}  // namespace

void GridSquareInstr::RemapReferences(const CloneMap& m) {
    m(hoverImage);
    m(activeImage);
    m(normalImage);
    m(canCompletedImage);
    m(ps);
}

void GridSquareInstr::Start() {
    stateSelect = false;
    Selected = false;
    SquareOccupied = false;
    isCheck = false;
    // Every cell draws the whole first step, so the pattern is complete once the last
    // cell has started, whatever order they start in.
    if (GridInstruc::Ins) GridInstruc::Ins->Instruction1();
}

std::pair<bool, const Sprite*> GridSquareInstr::CanWeUseThisSquare() const {
    return {hoverImage->gameObject().activeSelf(), hoverImage->sprite};
}

void GridSquareInstr::PlaceShapeOnBoard(const Sprite* spriteActiveImage) { ActivateSquare(spriteActiveImage); }

void GridSquareInstr::ActivateSquare(const Sprite* spriteActiveImage) {
    Show(hoverImage, false);
    activeImage->sprite = spriteActiveImage;
    Show(activeImage, true);
    Selected = true;
    SquareOccupied = true;
    isCheck = true;
}

void GridSquareInstr::Deactivate() {
    Show(activeImage, false);
    Show(canCompletedImage, false);
}

void GridSquareInstr::clearOccupied() {
    Selected = false;
    SquareOccupied = false;
    isCheck = false;
}

void GridSquareInstr::SpawnEmit(Vec3 rotation) {
    if (!ps) return;
    ps->shapeRotation = rotation;
    ps->startFrame = canCompletedImage ? canCompletedImage->sprite : nullptr;
    ps->Emit(3);
}

void GridSquareInstr::SpawnEmit_row() { SpawnEmit(rotation_row); }
void GridSquareInstr::SpawnEmit_column() { SpawnEmit(rotation_column); }

void GridSquareInstr::SetImage(bool SetFirstImage) {
    if (normalImages.size() < 2 || !normalImage) return;
    normalImage->sprite = SetFirstImage ? normalImages[1] : normalImages[0];
}

void GridSquareInstr::TakeHoverPicture(BoxCollider2D& other) {
    if (auto* img = other.gameObject().GetComponent<Image>()) hoverImage->sprite = img->sprite;
}

void GridSquareInstr::OnTriggerEnter2D(BoxCollider2D& other) {
    if (SquareOccupied) return;
    Selected = true;
    TakeHoverPicture(other);
    if (GridInstruc::Ins->CheckIsActivateHover()) {
        Show(hoverImage, true);
        isCheck = true;
    }
    GridInstruc::Ins->CheckIfAnyLineCanCompleted();
}

void GridSquareInstr::OnTriggerStay2D(BoxCollider2D& other) {
    if (SquareOccupied) return;
    Selected = true;
    TakeHoverPicture(other);
    // Unlike the main cell, a hover that is not accepted leaves the hover look as it is.
    if (GridInstruc::Ins->CheckIsActivateHover()) {
        isCheck = true;
        Show(hoverImage, true);
    }
    GridInstruc::Ins->CheckIfAnyLineCanCompleted();
}

void GridSquareInstr::OnTriggerExit2D(BoxCollider2D&) {
    if (SquareOccupied) return;
    Selected = false;
    isCheck = false;
    Show(hoverImage, false);
    GridInstruc::Ins->CheckIfAnyLineCanCompleted();
}

}  // namespace zel
