// The message signature against digests computed outside our code (md5sum over the texts
// the game signs), so the service and the game agree byte for byte.
#include <gtest/gtest.h>

#include "LeaderboardTestKit.h"
#include "Signature.h"

using namespace zel::server;

TEST(Signature, MatchesDigestsComputedByMd5sum) {
    const SigningKeys& k = testkit::kKeys;
    const struct {
        const char* what;
        std::vector<std::string_view> fields;
        const char* digest;
    } cases[] = {
        // printf '%s' 's3cr3t!pr1vat0123456789abcdef012345670Player12000' | md5sum
        {"a submission: id 0, Player, empty keys, 120 0 0", {"0", "Player", "", "", "", "120", "0", "0"},
         "54d486f0c9011f05974f744b0b436556"},
        // ... '0Zo? ?-500': each non-ASCII character, the 4-byte emoji too, is one "?"
        {"a non-ASCII name and a negative point", {"0", "Zo\xC3\xAB \xF0\x9F\x8E\xB2", "", "", "", "-5", "0", "0"},
         "db3edbce2a7b5e0c624dee0e63cf673b"},
        // ... '2025-12-312026-1-1'
        {"a board request across the new year", {"2025-12-31", "2026-1-1"}, "1abdc2100925709646c90a7415273af2"},
    };
    for (const auto& c : cases) EXPECT_EQ(SignFields(k, c.fields), c.digest) << c.what;
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

// Broken UTF-8 (which a daily save's replay may carry in a comment) is counted the way the
// game's digest counts it (both read it with protocol/Utf8Codec): one "?" for each byte that
// starts no character.
const struct {
    const char* what;
    std::string text;
    const char* ascii;
} kAsciiCases[] = {
    {"two-, three- and four-byte characters", "Zo\xC3\xAB \xE1\xBA\xB7 \xF0\x9F\x8E\xB2!", "Zo? ? ?!"},
    {"a stray byte and a cut-off sequence at the end", "\xFF" "a\xC3", "?a?"},
    {"a sequence cut off before ASCII", "\xE1\x80" "a", "??a"},
    {"continuation bytes with no lead", "\x80\xBF" "b", "??b"},
    {"an overlong slash", "\xC0\xAF", "??"},
    {"an overlong three-byte NUL", "\xE0\x80\x80", "???"},
    {"a UTF-16 surrogate", "\xED\xA0\x80", "???"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
    {"a five-byte lead", "\xF8\x88\x80\x80\x80", "?????"},
    {"a replacement character sent as such", "\xEF\xBF\xBD", "?"},
};

TEST(Signature, NonAsciiCharactersBecomeOneQuestionMarkEach) {
    for (const auto& c : kAsciiCases) EXPECT_EQ(AsciiForSigning(c.text), c.ascii) << c.what;
}
