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

TEST(Signature, NonAsciiCharactersBecomeOneQuestionMarkEach) {
    EXPECT_EQ(AsciiForSigning("Zo\xC3\xAB \xE1\xBA\xB7 \xF0\x9F\x8E\xB2!"), "Zo? ? ?!");
    EXPECT_EQ(AsciiForSigning("\xFF" "a\xC3"), "?a?");  // stray bytes count one each
}
