// One game's context, kept by its scene; the channels and the settings are reached
// through it.
#include "game/common/GameContext.h"

#include "engine/scene.h"

namespace zel {

GameContext& GameContext::Of(Scene& scene) { return scene.Local<GameContext>(); }

GameEvents& GameEvents::Of(Scene& scene) { return GameContext::Of(scene).events; }

GameConfig& GameConfig::Of(Scene& scene) { return GameContext::Of(scene).config; }

}  // namespace zel
