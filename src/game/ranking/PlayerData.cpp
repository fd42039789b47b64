// A leaderboard row's labels.
#include "game/ranking/PlayerData.h"

namespace zel {

void PlayerData::Init(int number, const std::string& playerName, int score) {
    if (rank) rank->text = std::to_string(number);
    if (name) name->text = playerName;
    if (bestScore) bestScore->text = std::to_string(score);
}

}  // namespace zel
