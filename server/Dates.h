// Calendar dates of the leaderboard: the "Y-M-D" texts the game puts in its board requests,
// and the day numbers scores are stored under (days since 1970-01-01).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel::server {

using DayNumber = std::int32_t;

// Reads "2025-3-7" (leading zeros tolerated); nullopt when it is not a real calendar date.
std::optional<DayNumber> ParseDate(std::string_view text);

// Writes the way the game does: no leading zeros ("2025-3-7").
std::string FormatDate(DayNumber day);

// Today on this machine's local calendar: the date a saved score is filed under.
DayNumber LocalToday();

// Now in UTC for logs, to the millisecond: "2026-12-26T02:13:11.734Z".
std::string UtcTimestamp();

}  // namespace zel::server
