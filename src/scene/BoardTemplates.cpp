// Building the shared cell and piece square templates.
#include "scene/BoardTemplates.h"

#include "engine/particles.h"
#include "engine/physics.h"
#include "game/grid/GridSquare.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/shape/ShapeSquare.h"

namespace zel {

namespace {

// Builds the cell and piece square templates by adding a behaviour component, making its child
// pictures and storing their Image pointers in the behaviour's fields. A cell stacks four
// full-size pictures made by one shared helper, and only its normal look starts shown. Cells and
// squares each get a box whose size is set apart from what is drawn.
Image* Layer(Scene& scene, GameObject* parent, const std::string& name, const Sprite* sprite, bool shown) {
    GameObject* o = MakeRect(scene, name, parent, {0, 0}, {kCellTemplateSide, kCellTemplateSide});
    Image* img = AddImage(o, sprite);
    o->SetActive(shown);
    return img;
}

}  // namespace

template <class Cell>
GameObject* MakeCellTemplate(Scene& scene, const GameArt& art, const std::string& name, float boxSide) {
    GameObject* cell = scene.CreateTemplate(name);
    cell->transform.sizeDelta = {kCellTemplateSide, kCellTemplateSide};
    auto* sq = cell->AddComponent<Cell>();
    sq->normalImage = Layer(scene, cell, "Normal", art.Get("cell"), true);
    sq->activeImage = Layer(scene, cell, "Active", art.Palette(0), false);
    sq->hoverImage = Layer(scene, cell, "Hover", art.Palette(0), false);
    // Where the held piece will land: its colour, paler than a placed block.
    sq->hoverImage->color = {1, 1, 1, 0.6f};
    // High contrast does not fade it into the black board: it frames it instead.
    sq->hoverImage->contrastFrame = art.Get("previewFrame");
    // A line the drop would complete shows in the piece's own colour, not blended with
    // the colours already in it.
    sq->canCompletedImage = Layer(scene, cell, "CanCompleted", art.Get("preview"), false);
    sq->flashImage = Layer(scene, cell, "Flash", art.Get("flash"), false);
    sq->normalImages = {art.Get("cell"), art.Get("board")};
    GameObject* burst = MakeRect(scene, "Burst", cell, {0, 0}, {0, 0});
    sq->ps = burst->AddComponent<ParticleSystem>();
    // Chips big enough to read as the line's blocks flying off.
    sq->ps->startSize = 5;
    sq->ps->startSpeed = 55;
    sq->ps->spread = 110;
    auto* box = cell->AddComponent<BoxCollider2D>();
    box->size = {boxSide, boxSide};
    box->isStatic = true;
    return cell;
}

// The template's body is in this source file, so other files can link only to the behaviours
// instantiated here. Another cell type needs its own line and must have the fields set above.
template GameObject* MakeCellTemplate<GridSquare>(Scene&, const GameArt&, const std::string&, float);
template GameObject* MakeCellTemplate<GridSquareInstr>(Scene&, const GameArt&, const std::string&, float);

GameObject* MakeSquareTemplate(Scene& scene, const GameArt& art, const std::string& name, float cellStep, float boxSide) {
    GameObject* square = scene.CreateTemplate(name);
    // A piece steps its squares by the template's size less 13.
    square->transform.sizeDelta = {cellStep + 13, cellStep + 13};
    auto* box = square->AddComponent<BoxCollider2D>();
    box->size = {boxSide, boxSide};
    auto* ss = square->AddComponent<ShapeSquare>();
    GameObject* block = MakeRect(scene, "Block", square, {0, 0}, {kSquareBlockSide, kSquareBlockSide});
    ss->occupiedImage = AddImage(block, art.Palette(0));
    ss->previewFrame = art.Get("previewFrame");
    return square;
}

// Index and colour must pair up as in kPaletteNames, since PaletteIndex returns those same
// numbers.
void SetPalette(PaletteColours& colours, const GameArt& art) {
    colours.red = art.Palette(0);
    colours.green = art.Palette(1);
    colours.blue = art.Palette(2);
    colours.yellow = art.Palette(3);
    colours.purple = art.Palette(4);
    colours.orange = art.Palette(5);
    colours.pink = art.Palette(6);
    colours.jade = art.Palette(7);
}

}  // namespace zel
