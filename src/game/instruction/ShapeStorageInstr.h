// The tutorial tray: deals the tutorial's three shapes one after the other and, after the
// third has been placed, hands over to the main game.
#pragma once

#include "engine/routine.h"
#include "game/instruction/ShapeInstr.h"
#include "game/shape/TrayBase.h"

namespace zel {

class ShapeStorageInstr : public TrayBase<ShapeStorageInstr, ShapeInstr> {
public:
    static inline ShapeStorageInstr* Ins = nullptr;

    GameObject* MainGame = nullptr;
    GameObject* InstructionGame = nullptr;
    int i = 0;  // index in shapeData of the next shape to deal; 3 once all are dealt

    void Start() override;
    void OnDestroy() override;

    void RequestNewShape() override;
    Routine delayClose();
};

}  // namespace zel
