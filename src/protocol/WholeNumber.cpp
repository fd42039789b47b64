// Decimal whole numbers within a range (see WholeNumber.h).
#include "protocol/WholeNumber.h"

#include <charconv>
#include <system_error>

namespace zel {

std::optional<long long> WholeNumber(std::string_view text, long long min, long long max) {
    // Checked before parsing because from_chars would accept a leading minus and stop quietly at a
    // tail.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Digits too many for a long long come back as an error, so they are refused rather than
    // wrapped.
    if (error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace zel
