// The whole game in one place: base, main area, tutorial area, screens.
#include "scene/GameScene.h"

#include "engine/log.h"
#include "game/shape/ShapeCatalogue.h"
#include "scene/Ads.h"
#include "scene/Landscape.h"
#include "scene/MainArea.h"
#include "scene/Screens.h"
#include "scene/TutorialArea.h"

namespace zel {

GameSceneRefs BuildGameScene(Scene& scene, const GameArt& art, const DeploymentSettings& deployment) {
    // A broken catalogue is a broken install: say which file and entry, and stop.
    GameSceneOptions options;
    options.catalogue = LoadShapeCatalogue(DefaultShapeCataloguePath(art.assetDir()));
    return BuildGameScene(scene, art, deployment, std::move(options));
}

GameSceneRefs BuildGameScene(Scene& scene, const GameArt& art, const DeploymentSettings& deployment,
                             GameSceneOptions options) {
    std::vector<ShapeData> catalogue = std::move(options.catalogue);
    GameSceneRefs refs;
    refs.deployment = &deployment;
    scene.BeginLoad();
    BuildBase(scene, art, refs);
    BuildMainArea(refs, std::move(catalogue));
    BuildScreens(refs);
    BuildTutorialArea(refs);
    BuildKeyboardPlay(refs);
    BuildAds(refs);
    BuildLandscapeLayout(refs);
    if (options.beforeWake) options.beforeWake(refs);
    scene.EndLoad();
    return refs;
}

}  // namespace zel
