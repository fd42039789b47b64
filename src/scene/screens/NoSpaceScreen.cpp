// The no-space panel: hidden until the board finds that nothing fits.
#include "scene/screens/ScreenBuilder.h"

namespace zel {

void BuildNoSpaceScreen(ScreenBuilder& b) {
    Scene& scene = b.scene;
    GameSceneRefs& refs = b.refs;

    GameObject* panel = b.Panel(refs.noSpace, {860, 320});
    AddLabel(scene, panel, "Text", {0, 0}, {800, 200}, N_("No more space"), 84, false, kWhite);
    refs.noSpace->SetActive(false);
}

}  // namespace zel
