// The main board: creates and lays out its 64 cells, decides whether the held piece is
// shown and placed (all or nothing), clears full rows and columns with the scoring and
// combo rules, marks the lines a held piece would complete, and ends the game when no
// waiting piece fits.
#pragma once

#include <vector>

#include "game/grid/BoardBase.h"
#include "game/grid/GridSquare.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

class GameKeeper;

class Grid : public BoardBase<Grid, GridSquare, ShapeStorage, Shape> {
public:
    GameObject* NoSpace = nullptr;  // the panel shown when no waiting piece fits
    GameKeeper* keeper = nullptr;   // told of every placement, to keep the game

    // The cells' objects in index order (8 * row + column), row 0 at the bottom.
    const std::vector<GameObject*>& cells() const { return cellObjects_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    void OnPlacing() override;
    // Three placements in a row without a clear end the streak and hide the heart.
    PlainRun plainRun() const override { return PlainRun::EndsStreak; }
    void OnNoPieceFits() override;
    void OnAccepted(const Shape& piece, const std::vector<int>& shown) override;
    void AfterScoring() override;
    void AfterPlacement() override;

private:
    friend struct GridProbe;

    void CheckIfShapeCanBePlace() { PlaceHeldPiece(); }

    // The placement being made, as the keeper records it.
    int placedSlot_ = 0, placedRow_ = 0, placedColumn_ = 0;
    bool lostNow_ = false;
};

}  // namespace zel
