// The game's message signature: an MD5 digest over the two signing constants, the game
// identifier and the fields, each non-ASCII character counted as "?". Checked on every post.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/LeaderboardRules.h"

namespace zel::server {

// The constants shared with the game; they come from the settings file and are never logged.
using SigningKeys = zel::SigningConstants;

// The text as the game's digest sees it: every character outside ASCII becomes one "?", and
// so does every byte that starts no character (a stray byte, an overlong form, a surrogate).
std::string AsciiForSigning(std::string_view utf8);

// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// The signature of the field texts, in the order given, under `keys`.
std::string SignFields(const SigningKeys& keys, const std::vector<std::string_view>& fields);

// True when `given` is the expected signature; takes the same time wherever they differ.
bool SignatureMatches(std::string_view expected, std::string_view given);

}  // namespace zel::server
