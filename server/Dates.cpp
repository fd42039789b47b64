// Calendar dates of the leaderboard: parsing the game's date texts and this machine's today.
#include "Dates.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace zel::server {
namespace {

std::optional<int> Number(std::string_view part) {
    if (part.empty() || part.size() > 4) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

DayNumber FromCivil(int y, unsigned m, unsigned d) {
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    return static_cast<DayNumber>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

}  // namespace

std::optional<DayNumber> ParseDate(std::string_view text) {
    const auto first = text.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = text.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto y = Number(text.substr(0, first));
    const auto m = Number(text.substr(first + 1, second - first - 1));
    const auto d = Number(text.substr(second + 1));
    if (!y || !m || !d || *y < 1) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*m)),
                                          std::chrono::day(static_cast<unsigned>(*d))};
    if (!ymd.ok()) return std::nullopt;
    return FromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d));
}

std::string FormatDate(DayNumber day) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(day))};
    return std::to_string(static_cast<int>(ymd.year())) + "-" + std::to_string(static_cast<unsigned>(ymd.month())) +
           "-" + std::to_string(static_cast<unsigned>(ymd.day()));
}

DayNumber LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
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
