// The leaderboard screen's controller.
#include "game/ranking/LeaderBoardCtrl.h"

#include "engine/scene.h"
#include "game/config/GameSettings.h"

namespace zel {

void LeaderBoardCtrl::Awake() { GameConfig::Init(*scene().services().prefs, scene().services().log); }

}  // namespace zel
