// The leaderboard protocol's shared rules.
#include "protocol/LeaderboardRules.h"

namespace zel {

namespace {

// Bytes of non-ASCII characters fail whether `char` is signed or not: they are either below 0x20
// or above 0x7e.
bool IsAsciiOfLength(const std::string& s, std::size_t n) {
    if (s.size() != n) return false;
    for (char ch : s)
        if (ch < 0x20 || ch > 0x7e) return false;
    return true;
}

bool IsGameId(const std::string& id) {
    if (id.size() != 24) return false;
    for (char ch : id)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

}  // namespace

// The lambdas capture nothing, which lets them convert to the plain function pointer that `check`
// is.
const ConstantRule kSigningConstantRules[3] = {
    {"gameId", &SigningConstants::gameId, IsGameId, "24 lower-case hexadecimal digits"},
    {"secretKey", &SigningConstants::secretKey, [](const std::string& s) { return IsAsciiOfLength(s, 7); },
     "7 ASCII characters"},
    {"privateKey", &SigningConstants::privateKey, [](const std::string& s) { return IsAsciiOfLength(s, 6); },
     "6 ASCII characters"},
};

std::string SigningConstantsProblem(const SigningConstants& c) {
    for (const ConstantRule& r : kSigningConstantRules)
        if (!r.check(c.*r.field)) return std::string("\"leaderboard.") + r.member + "\" must be " + r.expected;
    return {};
}

std::string SignedText(const SigningConstants& c, const std::vector<std::string_view>& fields) {
    // The parts are joined with no separator, secret key first. Game and service get the same
    // digest only if both pass the same fields in the same order.
    std::string text = c.secretKey + c.privateKey + c.gameId;
    for (const std::string_view f : fields) text += f;
    return text;
}

bool IsGameWindow(std::int32_t start, std::int32_t end, std::int32_t serviceToday) {
    for (int clientOffset = -1; clientOffset <= 1; ++clientOffset) {
        const std::int32_t clientToday = serviceToday + clientOffset;
        // The end day alone settles which client date is meant. With serviceToday 100, an end of
        // 102 means a client at 101, whose start may be 101, 94, 71 or -899.
        if (end != clientToday + 1) continue;
        for (const int days : kWindowDays)
            if (start == clientToday - days) return true;
    }
    return false;
}

}  // namespace zel
