// The tutorial board: a second 8 x 8 board that accepts a drop only on the gap of the
// current tutorial step (read from the score), and the script that paints each step's
// pattern, advances the steps and shows the pointing hand.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace zel {

class ShapeStorageInstr;
class ShapeInstr;
class CameraShake;
class GridSquareInstr;
class LineIndicator;

class GridInstruc : public Behaviour<GridInstruc> {
public:
    static inline GridInstruc* Ins = nullptr;

    ShapeStorageInstr* shapeStorage = nullptr;
    int columns = 8;
    int rows = 8;
    float squareGap = 0;
    GameObject* gridSquare = nullptr;  // cell template
    Vec2 startPosition{0, 0};
    float squareScale = 0.5f;
    float everySquareOffset = 0;
    CameraShake* cameraShake = nullptr;
    const Sprite* lineCanCompleted = nullptr;
    std::vector<const Sprite*> spriteList;
    const Sprite* red = nullptr;
    const Sprite* green = nullptr;
    const Sprite* blue = nullptr;
    const Sprite* yellow = nullptr;
    const Sprite* purple = nullptr;
    const Sprite* orange = nullptr;
    const Sprite* pink = nullptr;
    const Sprite* jade = nullptr;
    Image* hand = nullptr;
    bool checkInstr1 = false;
    GameObject* gameOverPanel = nullptr;
    Camera* UiCamera = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void CreateGrid();
    void ResetGrid();
    bool CheckIsActivateHover();
    void CheckIfShapeCanBePlaceInstr();
    void CheckIfAnyLineCanCompleted();
    bool CheckIfShapeCanBePlacedOnGrid(const ShapeInstr& currentShape) const;
    bool CheckSpawnShape(ShapeInstr& shapeIndex);

    using Line = std::vector<int>;
    std::pair<std::vector<Line>, std::vector<Line>> ListLines() const;

    // The tutorial script.
    std::vector<Line> GetSquareInstruction(int column1, int row1, int column2, int row2) const;
    void Instruction1();
    void Instruction2();
    void Instruction3();
    Routine DelayInstr2();
    Routine DelayInstr3();
    // Stops a step routine still waiting to paint, so a restarted run keeps its first step.
    void CancelPendingSteps();

    const std::vector<GridSquareInstr*>& cells() const { return _gridSquare; }
    // The gap of the step that the score stands for; empty when no drop is accepted.
    static std::vector<int> TargetCells(int score);

private:
    Vec2 _offset{0, 0};
    std::vector<GridSquareInstr*> _gridSquare;
    LineIndicator* _lineIndicator = nullptr;
    GameObject* ownRect_ = nullptr;
    std::uint64_t pendingStep_ = 0;

    void SpawnGridSquares();
    void SetGridSquarePositon();
    int CheckIfSquareAreCompleted(const std::vector<Line>& data_rows, const std::vector<Line>& data_columns);
    void CheckIfAnyLineIsCompleted();
    void CheckCanCompleted(const std::vector<Line>& data1, const std::vector<Line>& data2);
    void CheckIfPlayerLost();
    void CheckStep();
    std::vector<std::vector<int>> GetAllSquareCombination(int columns, int rows) const;
    void Paint(int cellIndex, int colourIndex);
    void StartStep(Routine routine);
};

}  // namespace zel
