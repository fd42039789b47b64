// Numbers the programs take from their command lines: decimal digits only (no sign, space,
// "0x", exponent or tail), within a range, so that "010" is ten, "123abc" is refused and a
// value past the range is never cut to fit. The game and the leaderboard service read their
// options through it.
#pragma once

#include <optional>
#include <string_view>

namespace zel {

std::optional<long long> WholeNumber(std::string_view text, long long min, long long max);

}  // namespace zel
