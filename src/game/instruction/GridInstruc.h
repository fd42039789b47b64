// The tutorial board: a second 8 x 8 board that accepts a drop only on the gap of the
// current tutorial step (read from the score), and the script that paints each step's
// pattern, advances the steps and shows the pointing hand.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine.h"
#include "game/grid/BoardBase.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/shape/Palette.h"

namespace zel {

class GridInstruc : public BoardBase<GridInstruc, GridSquareInstr, ShapeStorageInstr, ShapeInstr>,
                    public PaletteColours {
public:
    std::vector<const Sprite*> spriteList;  // the fixed cells' colours, painted by index
    Image* hand = nullptr;
    bool checkInstr1 = false;  // the current step waits for its drop
    GameObject* gameOverPanel = nullptr;

    GridInstruc() {
        shakeDuration_ = 0.2f;
        shakeMagnitude_ = 1.5f;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void CheckIfShapeCanBePlaceInstr() { PlaceHeldPiece(); }

    // The tutorial script.
    using Rows = std::vector<std::vector<int>>;
    Rows GetSquareInstruction(int column1, int row1, int column2, int row2) const;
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

protected:
    bool CellTakesPiece(int index) const override;
    // Between two steps the board is empty and nothing may be placed on it.
    bool TakesDrop() const override { return checkInstr1; }
    // The tutorial never ends a streak: three placements without a clear only restart the count.
    PlainRun plainRun() const override { return PlainRun::RestartsCount; }
    void AfterScoring() override;
    void OnNoPieceFits() override;
    bool PreviewNeedsAcceptedHover() const override { return false; }

private:
    std::uint64_t pendingStep_ = 0;

    void Paint(int cellIndex, int colourIndex);
    void StartStep(Routine routine);
    // A second after a finished step: paint the next one and take drops again.
    Routine PaintStepAfterPause(void (GridInstruc::*paint)());
};

}  // namespace zel
