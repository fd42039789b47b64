// Calendar arithmetic on local dates and times (proleptic Gregorian, no time zones): the
// clock the game reads and the leaderboard's date windows both step whole days this way.
#pragma once

#include <cstdint>

#include "engine/services.h"
#include "protocol/Calendar.h"

namespace zel {

// `t` moved by a number of seconds (negative: back), across days, months and years.
constexpr LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds) {
    std::int64_t total = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
                         t.hour * 3600 + t.minute * 60 + t.second + seconds;
    std::int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    std::int64_t rest = total - days * 86400;
    LocalDateTime out{};
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

constexpr LocalDateTime AddDays(const LocalDateTime& t, int days) {
    return AddSeconds(t, static_cast<std::int64_t>(days) * 86400);
}

}  // namespace zel
