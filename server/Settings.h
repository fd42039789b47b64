// Reads the signing constants from the deployment settings file the game uses (its
// `leaderboard` member), so the service and the game are configured from one place.
#pragma once

#include <string>
#include <vector>

#include "Signature.h"

namespace zel::server {

// Throws std::runtime_error naming the file and the member at fault (never a value).
SigningKeys LoadSigningKeys(const std::string& path);

// The web origins (such as "http://127.0.0.1:8080") whose pages may call the service from a
// browser: the optional `leaderboard.allowOrigins` array. Throws std::runtime_error naming
// the file and the member when it is not an array of origins.
std::vector<std::string> LoadAllowedOrigins(const std::string& path);

// Empty when `origin` is "scheme://host[:port]" with scheme http or https, exactly as a
// browser sends it in its Origin header; otherwise what is wrong with it.
std::string OriginProblem(const std::string& origin);

}  // namespace zel::server
