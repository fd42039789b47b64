// The leaderboard's protocol as the game and the service both speak it: what the signing
// constants of a settings file must look like, the text each post's signature is the digest
// of, the limits of its fields, and the date windows the game asks for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct SigningConstants {
    std::string gameId;      // 24 lower-case hexadecimal digits
    std::string secretKey;   // 7 printable ASCII characters
    std::string privateKey;  // 6 printable ASCII characters
};

// Each constant's rule, in the order the settings file is checked: the member's name as the
// file spells it, the check, and what a good value is.
struct ConstantRule {
    const char* member;
    std::string SigningConstants::*field;
    bool (*check)(const std::string&);
    const char* expected;
};
extern const ConstantRule kSigningConstantRules[3];

// What is wrong with the constants, naming the first member at fault as the settings file
// spells it ("leaderboard.secretKey must be 7 ASCII characters"), never its value; empty
// when they are good.
std::string SigningConstantsProblem(const SigningConstants& c);

// The text a post's signature is the MD5 digest of (before each non-ASCII character is
// counted as "?"): the two constants, the game identifier and the fields in their order.
std::string SignedText(const SigningConstants& c, const std::vector<std::string_view>& fields);

// The most rows a board holds, and the longest name kept.
inline constexpr int kBoardRows = 100;
inline constexpr std::size_t kMaxNameChars = 40;

// The windows the game asks for: its local date minus 0, 7, 30 or 1000 days up to its next
// date (TODAY, WEEK, MONTH, ALLTIME).
inline constexpr int kWindowDays[] = {0, 7, 30, 1000};
// Whether [start, end) is one of them for a client whose date is at most a day off the
// service's `serviceToday` (time zones).
bool IsGameWindow(std::int32_t start, std::int32_t end, std::int32_t serviceToday);

}  // namespace zel
