// The question before a new game ends one that could go on: over home and the pause panel.
#include "scene/screens/ScreenBuilder.h"

#include "game/home/NewGameAsk.h"

namespace zel {

// Builds the hidden question panel and hands its parts to the NewGameAsk manager. The whole area,
// shade included, goes to ask->panel and refs.newGameAsk, so switching it covers the dimmer as
// well as the picture. Both button handlers keep a copy of the ask pointer, so the manager has to
// outlive them.
void BuildNewGameAskScreen(ScreenBuilder& b, const ScreenManagers& m) {
    Scene& scene = b.scene;
    GameSceneRefs& refs = b.refs;
    NewGameAsk* ask = m.newGameAsk;

    GameObject* area = MakeRect(scene, "NewGameAsk", refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
    GameObject* panel = b.Panel(area, {860, 560});
    ask->question = AddLabel(scene, panel, "Question", {0, 150}, {780, 110}, "", 58, false, kWhite);
    ask->question->shrinkToFit = true;
    Button* keep = b.MakeButton(panel, "KeepButton", {-195, -100}, {360, 150}, "buttonGreen", nullptr, N_("Continue"), 54,
                                "NewGameAsk.KeepGame", [ask] { ask->KeepGame(); });
    // "Label" is the child MakeButton adds for a non-empty label; under another name keepLabel
    // would stay unset.
    if (GameObject* label = keep->gameObject().FindChild("Label")) ask->keepLabel = label->GetComponent<Text>();
    b.MakeButton(panel, "NewButton", {195, -100}, {360, 150}, "button", nullptr, N_("New game"), 54, "NewGameAsk.StartAnew",
                 [ask] { ask->StartAnew(); });
    ask->panel = area;
    area->SetActive(false);
    refs.newGameAsk = area;
}

}  // namespace zel
