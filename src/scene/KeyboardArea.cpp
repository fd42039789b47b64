// Scene assembly of keyboard play: the piece keys and the focus ring, wired to both game
// areas and the interface root. The piece keys are offered each key first (they are made
// first), so the arrows move a lifted piece and only otherwise the ring.
#include "game/access/FocusRing.h"
#include "game/access/KeyboardPlay.h"
#include "scene/GameScene.h"

namespace zel {

void BuildKeyboardPlay(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;
    GameObject* keys = scene.CreateObject("Keyboard", refs.managers);
    auto* play = keys->AddComponent<KeyboardPlay>();
    play->mainTray = refs.shapeStorage;
    play->mainBoard = refs.grid;
    play->tutorialTray = refs.shapeStorageInstr;
    play->tutorialBoard = refs.gridInstruc;
    play->canvas = refs.canvas;
    play->uiCamera = refs.uiCamera;

    auto* focus = keys->AddComponent<FocusRing>();
    focus->canvas = refs.canvas;
    focus->uiCamera = refs.uiCamera;
    GameObject* ring = MakeRect(scene, "FocusRing", refs.canvas, {0, 0}, {100, 100});
    AddImage(ring, refs.art->Get("focusRing"));
    ring->SetActive(false);
    focus->ring = ring;

    refs.keyboardPlay = play;
    refs.focusRing = focus;
}

}  // namespace zel
