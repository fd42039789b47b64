// Reads the signing constants from the deployment settings file the game uses (its
// `leaderboard` member), so the service and the game are configured from one place.
#pragma once

#include <string>

#include "Signature.h"

namespace zel::server {

// Throws std::runtime_error naming the file and the member at fault (never a value).
SigningKeys LoadSigningKeys(const std::string& path);

}  // namespace zel::server
