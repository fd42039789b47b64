// The main board: creates and lays out its 64 cells, decides whether the held piece is
// shown and placed (all or nothing), clears full rows and columns with the scoring and
// combo rules, marks the lines a held piece would complete, and ends the game when no
// waiting piece fits.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class ShapeStorage;
class CameraShake;
class LineIndicator;
class Shape;
class GridSquare;

class Grid : public Behaviour<Grid> {
public:
    using Line = std::array<int, 8>;
    using Lines = std::vector<Line>;

    static inline Grid* Ins = nullptr;

    ShapeStorage* shapeStorage = nullptr;
    CameraShake* cameraShake = nullptr;
    int columns = 8;
    int rows = 8;
    float squareGap = 0;  // kept for the scene; the layout does not use it
    GameObject* gridSquare = nullptr;  // cell template
    Vec2 startPosition{};
    float squareScale = 0.5f;
    float everySquareOffset = 0;
    GameObject* NoSpace = nullptr;
    Camera* UiCamera = nullptr;

    void CreateGrid();
    void ResetGrid();
    // True when the held piece covers exactly as many free cells as it has squares.
    bool CheckIsActivateHover() const;
    void CheckIfAnyLineCanCompleted();
    // Rows bottom to top, then columns left to right; fresh lists on every call.
    std::pair<Lines, Lines> ListLines() const;
    // True, after reactivating the piece, when it is waiting and fits somewhere.
    bool CheckSpawnShape(Shape* shapeIndex);

    // The cells in index order (8 * row + column), row 0 at the bottom.
    const std::vector<GameObject*>& cells() const { return _gridSquare; }
    GridSquare& cell(int index) const;
    Vec2 step() const { return _offset; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend struct GridProbe;

    Vec2 _offset{};
    std::vector<GameObject*> _gridSquare;
    LineIndicator* _lineIndicator = nullptr;
    const Sprite* lineCanCompleted = nullptr;
    GameObject* ownRect_ = nullptr;

    void SpawnGridSquares();
    void SetGridSquarePositon();
    void CheckIfShapeCanBePlace();
    int CheckIfSquareAreCompleted(const Lines& data_rows, const Lines& data_columns);
    void CheckIfAnyLineIsCompleted();
    void CheckCanCompleted(const Lines& data1, const Lines& data2);
    std::vector<std::vector<int>> GetAllSquareCombination(int columns, int rows) const;
    bool CheckIfShapeCanBePlacedOnGrid(Shape* currentShape) const;
    void CheckIfPlayerLost();
    bool LineIs(const Line& line, bool GridSquare::*flag) const;
};

}  // namespace zel
