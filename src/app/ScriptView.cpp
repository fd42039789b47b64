// The board, the tray and the name field of whichever area shows, for the script's
// commands and its state dump.
#include "app/ScriptView.h"

#include "engine/scene.h"
#include "engine/ui.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

namespace {

// Gives script code one view of two parallel sets of classes, those of the main game and those of
// the instruction area. MainShown picks the area, and the templates wrap either type in the same
// Cell or Piece, whose function changes the real object. These views hold raw pointers, so they
// are good only while the scene keeps those objects. An area that is not there gives an empty
// list, which callers detect by its size.
template <class C>
ScriptView::Cell ViewCell(GameObject& o, C* c) {
    return {&o, c->SquareOccupied, c->hoverImage, c->activeImage, c->canCompletedImage,
            [c](const Sprite* s) { c->ActivateSquare(s); }};
}

}  // namespace

bool ScriptView::MainShown() const { return refs().mainGame->activeInHierarchy(); }

std::vector<ScriptView::Cell> ScriptView::BoardCells() const {
    std::vector<Cell> cells;
    const bool main = MainShown();
    GameObject* board = main ? &refs().grid->gameObject() : (refs().gridInstruc ? &refs().gridInstruc->gameObject() : nullptr);
    if (!board) return cells;
    // Cells come out in child order, and the script's cell indices count in that order. Children
    // with neither component are skipped and take no index.
    for (auto& ch : board->children()) {
        if (auto* c = ch->GetComponent<GridSquare>()) cells.push_back(ViewCell(*ch, c));
        else if (auto* t = ch->GetComponent<GridSquareInstr>()) cells.push_back(ViewCell(*ch, t));
    }
    return cells;
}

template <class P>
ScriptView::Piece ScriptView::View(P* p) const {
    // The last member rebuilds this same piece, so SetShape needn't know which type it has.
    return {&p->gameObject(), &p->CurrentShapeData, p->offset, finger_.HomeOf(*p), p->IsOnStartPosition(), p->IsAnyOfShapeSquareActive(),
            [p](const ShapeData& d, const Sprite* s) { p->RequesNewShape(d, s); }};
}

std::vector<ScriptView::Piece> ScriptView::TrayPieces() const {
    std::vector<Piece> out;
    if (MainShown()) {
        for (auto* p : refs().shapeStorage->shapeList) out.push_back(View(p));
    } else if (refs().shapeStorageInstr) {
        for (auto* p : refs().shapeStorageInstr->shapeList) out.push_back(View(p));
    }
    return out;
}

const Sprite* ScriptView::PieceSprite(const GameObject& piece) const {
    // The first child showing a palette sprite decides; images with other sprites are passed over.
    // A piece with none gets colour 0.
    for (auto& ch : piece.children())
        if (auto* img = ch->GetComponentInChildren<Image>(); img && art().PaletteIndex(img->sprite) >= 0)
            return img->sprite;
    return art().Palette(0);
}

InputField* ScriptView::VisibleField() const {
    InputField* field = nullptr;
    // A std::function, since the lambda has to call itself. Inactive objects are left with their
    // whole subtree, and if several fields show, the last one reached wins.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* f = o.GetComponent<InputField>()) field = f;
        for (auto& ch : o.children()) walk(*ch);
    };
    walk(*refs().canvas);
    return field;
}

}  // namespace zel
