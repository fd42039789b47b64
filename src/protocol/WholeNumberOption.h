// The command-line side of WholeNumber: a CLI11 check for a number option, shared by the
// game and the leaderboard service so both take and refuse numbers alike. Only the two
// programs include it (the page has no command line).
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "protocol/WholeNumber.h"

namespace zel {

// Refuses all but decimal digits from `min` to `max` with "wants a whole number from MIN
// to MAX, got "TEXT"", and hands the number on without leading zeros, so CLI11 (which
// would read "010" as octal) reads it as decimal.
inline CLI::Validator WholeNumberOption(long long min, long long max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            const std::optional<long long> value = WholeNumber(text, min, max);
            if (!value) return "wants a whole number from " + range + ", got \"" + text + "\"";
            text = std::to_string(*value);
            return std::string();
        },
        "N (" + range + ")");
}

}  // namespace zel
