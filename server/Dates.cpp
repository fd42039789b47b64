// Calendar dates of the leaderboard, on the calendar the game shares (protocol/Calendar.h),
// this machine's today and the log's time stamps.
#include "Dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "protocol/Calendar.h"

namespace zel::server {

std::optional<DayNumber> ParseDate(std::string_view text) { return ParseDayText(text); }

std::string FormatDate(DayNumber day) { return DayText(day); }

// The tm fields count years from 1900 and months from 0, so 7 March 2025 arrives as 125, 2, 7 and
// is passed on as 2025, 3, 7. localtime_r fills a buffer of the caller's, so threads do not
// overwrite each other's result.
DayNumber LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<DayNumber>(
        DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)));
}

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // strftime has no milliseconds, so they are taken from the same instant: 1500734 ms leaves
    // 734. The three-digit format below keeps 7 as "007".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", stamp, static_cast<int>(ms));
    return out;
}

}  // namespace zel::server
