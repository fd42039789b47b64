// Date texts of the leaderboard's forms.
#include "protocol/Calendar.h"

#include <cstdio>

namespace zel {

namespace {

// 1 to 4 digits, nothing else.
std::optional<int> Part(std::string_view part) {
    // The limit of four digits keeps the value at 9999 or less, so the sum below cannot overflow.
    if (part.empty() || part.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseDayText(std::string_view text) {
    const auto first = text.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = text.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto y = Part(text.substr(0, first));
    // Only the first two hyphens split the text. In "2025-3-7-1" the day part is "7-1", which Part
    // refuses.
    const auto m = Part(text.substr(first + 1, second - first - 1));
    const auto d = Part(text.substr(second + 1));
    // The order matters: each part is known to exist before it is read, and the month is in range
    // before DaysInMonth sees it. 2024-2-29 passes and 2025-2-29 does not.
    if (!y || !m || !d || *y < 1 || *m < 1 || *m > 12 || *d < 1 || *d > DaysInMonth(*y, *m)) return std::nullopt;
    return static_cast<std::int32_t>(DaysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)));
}

std::string DayText(std::int32_t day) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

std::string IsoDayText(std::int32_t day) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    char text[24];
    // A 32-bit day count reaches years of at most seven digits, so even a negative year fits the
    // buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

}  // namespace zel
