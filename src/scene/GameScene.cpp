// The whole game in one place: base, main area, tutorial area, screens.
#include "scene/GameScene.h"

#include "engine/log.h"
#include "game/shape/ShapeCatalogue.h"
#include "scene/Ads.h"
#include "scene/MainArea.h"
#include "scene/Screens.h"
#include "scene/TutorialArea.h"

namespace zel {

GameSceneRefs BuildGameScene(Scene& scene, const GameArt& art, const DeploymentSettings& deployment) {
    // A broken catalogue is a broken install: say which file and entry, and stop.
    std::vector<ShapeData> catalogue = LoadShapeCatalogue(DefaultShapeCataloguePath(art.assetDir()));
    GameSceneRefs refs;
    refs.deployment = &deployment;
    scene.BeginLoad();
    BuildBase(scene, art, refs);
    BuildMainArea(refs, std::move(catalogue));
    BuildScreens(refs);
    BuildTutorialArea(refs);
    BuildKeyboardPlay(refs);
    BuildAds(refs);
    scene.EndLoad();
    return refs;
}

}  // namespace zel
