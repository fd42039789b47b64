// The tutorial tray: deals the tutorial's three shapes one after the other and, after the
// third has been placed, hands over to the main game.
#pragma once

#include "engine/routine.h"
#include "game/instruction/ShapeInstr.h"
#include "game/shape/TrayBase.h"

namespace zel {

class ShapeStorageInstr : public TrayBase<ShapeStorageInstr, ShapeInstr> {
public:
    // The game's tutorial tray: the first that started; cleared when it is destroyed.
    static ShapeStorageInstr*& Ins(Scene& scene);

    GameObject* MainGame = nullptr;
    GameObject* InstructionGame = nullptr;
    int i = 0;  // index in shapeData of the next shape to deal; 3 once all are dealt

    void Start() override;
    void OnDestroy() override;

    void RequestNewShape() override;
    Routine delayClose();
};

}  // namespace zel
