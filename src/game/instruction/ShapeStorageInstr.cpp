// The tutorial tray's dealing by step and the hand-over to the main game.
#include "game/instruction/ShapeStorageInstr.h"

#include "engine/random.h"
#include "engine/scene.h"
#include "game/common/GameContext.h"
#include "game/home/GameManager.h"
#include "game/record/GameKeeper.h"

namespace zel {

// Deals one tutorial shape per call of RequestNewShape, the first from Start, and closes the
// tutorial on the call after the third deal. The counter i carries the step between calls. That
// fourth call hides the pieces and starts delayClose, which opens the main game after a pause.
ShapeStorageInstr*& ShapeStorageInstr::Ins(Scene& scene) { return GameContext::Of(scene).Ins<ShapeStorageInstr>(); }

void ShapeStorageInstr::Start() {
    if (!Ins(scene())) Ins(scene()) = this;
    FillSpriteList(spriteList);
    RequestNewShape();
}

void ShapeStorageInstr::OnDestroy() {
    if (Ins(scene()) == this) Ins(scene()) = nullptr;
}

void ShapeStorageInstr::RequestNewShape() {
    if (i == 3) {
        for (ShapeInstr* piece : shapeList) piece->gameObject().SetActive(false);
        StartCoroutine(delayClose());
        return;
    }
    for (ShapeInstr* piece : shapeList) {
        // The colour is drawn per piece, while the shape is fixed by the step.
        const int colour = scene().services().random->Range(0, static_cast<int>(spriteList.size()));
        piece->RequesNewShape(shapeData[static_cast<std::size_t>(i)], spriteList[static_cast<std::size_t>(colour)]);
    }
    ++i;
}

Routine ShapeStorageInstr::delayClose() {
    co_await WaitForSeconds{2};
    if (MainGame) MainGame->SetActive(true);
    if (GameManager::Ins(scene())) {
        GameManager::Ins(scene())->checkMain = true;
        if (GameManager::Ins(scene())->keeper) GameManager::Ins(scene())->keeper->StartsAfterTutorial();
    }
    // This comes last because switching an object off ends the routines it owns.
    if (InstructionGame) InstructionGame->SetActive(false);
}

}  // namespace zel
