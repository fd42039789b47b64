// Scene assembly of keyboard play: the piece keys, the focus ring and the cues in words, wired to both game
// areas and the interface root. The piece keys are offered each key first (they are made
// first), so the arrows move a lifted piece and only otherwise the ring.
#include "game/access/FocusRing.h"
#include "game/access/KeyboardPlay.h"
#include "game/access/ReaderCues.h"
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

    // The game in words, for spoken cues and the page's screen-reader view.
    auto* cues = keys->AddComponent<ReaderCues>();
    cues->mainTray = refs.shapeStorage;
    cues->mainBoard = refs.grid;
    cues->tutorialTray = refs.shapeStorageInstr;
    cues->tutorialBoard = refs.gridInstruc;
    cues->keys = play;
    cues->focusRing = focus;
    cues->noSpace = refs.noSpace;
    cues->gameOverPanel = refs.gameOverPanel;
    cues->covers = {refs.home, refs.ranking, refs.stats};
    cues->canvas = refs.canvas;
    cues->uiCamera = refs.uiCamera;
    for (int i = 0; i < 8; ++i) cues->palette.push_back(refs.art->Palette(i));

    refs.keyboardPlay = play;
    refs.focusRing = focus;
    refs.readerCues = cues;
}

}  // namespace zel
