// The tutorial tray: deals the tutorial's three shapes one after the other and, after the
// third has been placed, hands over to the main game.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "game/shape/ShapeData.h"

namespace zel {

class ShapeInstr;

class ShapeStorageInstr : public Behaviour<ShapeStorageInstr> {
public:
    static inline ShapeStorageInstr* Ins = nullptr;

    GameObject* MainGame = nullptr;
    GameObject* InstructionGame = nullptr;
    std::vector<ShapeData> shapeData;
    std::vector<ShapeInstr*> shapeList;
    std::vector<const Sprite*> spriteList;
    const Sprite* red = nullptr;
    const Sprite* green = nullptr;
    const Sprite* blue = nullptr;
    const Sprite* yellow = nullptr;
    const Sprite* purple = nullptr;
    const Sprite* orange = nullptr;
    const Sprite* pink = nullptr;
    const Sprite* jade = nullptr;
    int i = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ShapeInstr* GetCurrentSelectedShape() const;
    void RequestNewShape();
    Routine delayClose();
};

}  // namespace zel
