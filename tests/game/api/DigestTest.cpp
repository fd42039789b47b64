// The digest and the text cipher on OpenSSL: RFC 1321's test suite, the ASCII rule for
// text outside ASCII, a known Triple DES answer, a round trip, and input that must fail.
#include <gtest/gtest.h>

#include "game/api/MD5.h"
#include "platform/openssl/OpenSslCipher.h"

using namespace zel;

namespace {
const OpenSslCipher kCipher;
}  // namespace

TEST(Digest, Rfc1321TestSuite) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : vectors) EXPECT_EQ(MD5::CreateMD5(kCipher, input), digest) << input;
}

TEST(Digest, EveryCharacterOutsideAsciiCountsAsOneQuestionMark) {
    const std::pair<const char*, const char*> same[] = {
        {"Zo\xC3\xAB", "Zo?"},               // two bytes, one letter
        {"\xF0\x9F\x98\x80!", "?!"},         // a character beyond the basic plane
        {"\xED\x95\x9C\xEA\xB8\x80", "??"},  // two Hangul syllables
        {"a\xFF" "b", "a?b"},                // a byte that is not UTF-8 at all
    };
    for (const auto& [text, ascii] : same)
        EXPECT_EQ(MD5::CreateMD5(kCipher, text), MD5::CreateMD5(kCipher, ascii)) << ascii;
}

TEST(Digest, TheCipherPairMatchesOpenSslsToolAndRoundTrips) {
    // printf 'Zellora ziện 2026' | openssl enc -des-ede-ecb -K <md5 of "pass phrase"> -a
    EXPECT_EQ(MD5::Encrypt(kCipher, "Zellora zi\xE1\xBB\x87n 2026", "pass phrase"), "x06H9zlzLDw2Zr1+3BzExGVv+GGIkLcD");
    for (const std::string text : {"", "a", "exactly8", "Nh\xE1\xBA\xADt Minh \xC4\x90\xE1\xBB\xA9" "c, 12345678901234567"}) {
        const std::string sealed = MD5::Encrypt(kCipher, text, "k");
        EXPECT_EQ(sealed.size() % 4, 0u);
        EXPECT_EQ(MD5::Decrypt(kCipher, sealed, "k"), std::optional<std::string>(text)) << text;
    }
}

TEST(Digest, DecryptRefusesBrokenInputInsteadOfGuessing) {
    const std::string sealed = MD5::Encrypt(kCipher, "score 120", "right key");
    const char* broken[] = {
        "not base64!",    // characters outside the alphabet
        "abc",            // not whole groups of four
        "ab=c",           // padding in the middle
        "",               // no blocks at all
        "QUJD",           // valid Base64, but three bytes are not a whole cipher block
    };
    for (const char* c : broken) EXPECT_EQ(MD5::Decrypt(kCipher, c, "right key"), std::nullopt) << c;
    // The wrong key leaves padding that does not check out (or, rarely, other bytes).
    const auto wrong = MD5::Decrypt(kCipher, sealed, "wrong key");
    EXPECT_NE(wrong, std::optional<std::string>("score 120"));
}
