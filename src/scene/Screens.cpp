// Scene assembly of the screens: the managers first, then each screen from its builder in
// screens/, in the order that puts each one over the screens it covers (the builders lay
// them out in design units of the 1080 x 1920 portrait frame).
#include "scene/Screens.h"

#include "scene/screens/ScreenBuilder.h"

namespace zel {

void BuildScreens(GameSceneRefs& refs) {
    const ScreenManagers managers = BuildScreenManagers(refs);
    ScreenBuilder b{refs, *refs.scene, *refs.art};
    BuildHomeScreen(b, managers);
    BuildPauseScreen(b, managers);
    GameOver* gameOver = BuildGameOverScreen(b);
    BuildRankingScreen(b, managers, gameOver);
    BuildStatisticsScreen(b, managers);
    BuildNoSpaceScreen(b);
    BuildSettingsScreen(b, managers);
    BuildNewGameAskScreen(b, managers);
    // Last, so it is drawn over every screen.
    BuildNoticeStrip(b);
}

}  // namespace zel
