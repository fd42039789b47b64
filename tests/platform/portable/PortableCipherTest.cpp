// The page's own cipher and UTF-8 codec held to the libraries the desktop uses: for every
// input in the tables, the portable MD5, Triple DES and Base64 answer exactly what OpenSSL
// answers (and refuse what it refuses), and decoding answers what utf8proc answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/openssl/OpenSslCipher.h"
#include "platform/portable/PortableCipher.h"
#include "protocol/Utf8Codec.h"
#include "platform/utf8proc/Utf8procText.h"

using namespace zel;

namespace {

const OpenSslCipher kOpenSsl;
const PortableCipher kPortable;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
    return out;
}

std::string Bytes(const std::array<std::uint8_t, 16>& d) { return std::string(d.begin(), d.end()); }

std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Lengths around the 8-byte cipher block, the 3-byte Base64 group and MD5's 64-byte block
// with its 56-byte length boundary, plus text outside ASCII and every byte value.
std::vector<std::string> Inputs() {
    std::vector<std::string> in = {"", "a", "exactly8", "Zo\xC3\xAB \xC4\x90\xE1\xBA\xB7ng", "\xF0\x9F\x98\x80",
                                   std::string("\0\0\0", 3), "\xFF\xFE\x80"};
    for (std::size_t n : {2, 3, 4, 7, 9, 15, 16, 17, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i * 37 + n) & 0xFF);
        in.push_back(s);
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    in.push_back(all);
    return in;
}

const std::string kKeys[] = {"0123456789abcdef", std::string(16, '\0'), Bytes(kOpenSsl.Md5("pass phrase")),
                             "\x01\x01\x01\x01\x01\x01\x01\x01\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE"};

}  // namespace

TEST(PortableCipher, KnownAnswers) {
    // RFC 1321's suite ends on a message past one 64-byte block.
    EXPECT_EQ(Hex(Bytes(kPortable.Md5(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Bytes(kPortable.Md5("message digest"))), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Hex(Bytes(kPortable.Md5(
                  "12345678901234567890123456789012345678901234567890123456789012345678901234567890"))),
              "57edf4a22be3c955ac49da2e2107b67a");
    // The classic single-DES worked example; K1 = K2 makes Triple DES single DES. Its one
    // block comes first, then the block of padding.
    const std::string key = Unhex("133457799BBCDFF1133457799BBCDFF1");
    EXPECT_EQ(Hex(kPortable.TripleDesEncrypt(key, Unhex("0123456789ABCDEF")).substr(0, 8)), "85e813540f0ab405");
    // RFC 4648's examples.
    const std::pair<const char*, const char*> b64[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                                                       {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, text] : b64) {
        EXPECT_EQ(kPortable.Base64Encode(plain), text);
        EXPECT_EQ(kPortable.Base64Decode(text), std::optional<std::string>(plain));
    }
}

TEST(PortableCipher, AnswersWhatOpenSslAnswers) {
    for (const std::string& in : Inputs()) {
        SCOPED_TRACE(Hex(in.substr(0, 40)) + " (" + std::to_string(in.size()) + " bytes)");
        EXPECT_EQ(kPortable.Md5(in), kOpenSsl.Md5(in));
        EXPECT_EQ(kPortable.Base64Encode(in), kOpenSsl.Base64Encode(in));
        EXPECT_EQ(kPortable.Base64Decode(kOpenSsl.Base64Encode(in)), std::optional<std::string>(in));
        for (const std::string& key : kKeys) {
            const std::string sealed = kOpenSsl.TripleDesEncrypt(key, in);
            EXPECT_EQ(kPortable.TripleDesEncrypt(key, in), sealed);
            EXPECT_EQ(kPortable.TripleDesDecrypt(key, sealed), std::optional<std::string>(in));
        }
    }
}

TEST(PortableCipher, RefusesWhatOpenSslRefuses) {
    const std::string key = kKeys[0];
    // Cipher texts: not whole blocks, and whole blocks whose padding is wrong after deciphering.
    std::vector<std::string> sealed = {"", "1234567", "123456789", kOpenSsl.TripleDesEncrypt(key, "score 120")};
    sealed.push_back(sealed.back().substr(0, 8));  // the first block alone ends in text, not padding
    sealed.push_back(kOpenSsl.TripleDesEncrypt(kKeys[1], "another key"));
    for (int b = 0; b < 16; ++b) sealed.push_back(std::string(8, static_cast<char>(b * 17)));
    for (const std::string& c : sealed) {
        SCOPED_TRACE(Hex(c));
        EXPECT_EQ(kPortable.TripleDesDecrypt(key, c), kOpenSsl.TripleDesDecrypt(key, c));
    }
    EXPECT_EQ(kPortable.TripleDesDecrypt("short", sealed[3]), std::nullopt);
    EXPECT_THROW(kPortable.TripleDesEncrypt("short", "x"), std::invalid_argument);

    // Base64: wrong lengths, padding in the wrong places, characters outside the alphabet,
    // and leftover bits in the last group (both libraries accept those).
    const char* texts[] = {"", "Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Z=g=", "ab=c", "Zm9v\n", " Zm9v",
                           "Zm9-", "Zm9_", "Zm9v YmFy", "Zh==", "Zm9=", "QUJD", "////", "+/+/"};
    for (const char* t : texts) EXPECT_EQ(kPortable.Base64Decode(t), kOpenSsl.Base64Decode(t)) << '"' << t << '"';
}

TEST(Utf8Codec, DecodesAndEncodesAsUtf8proc) {
    const Utf8procText utf8proc;
    const std::string texts[] = {
        "", "plain", "Zo\xC3\xAB \xC4\x90\xE1\xBA\xB7ng", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\xAF",      // overlong '/'
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xF5\x80\x80\x80\xFF\xFE",
        "a\x80" "b\xBF",             // lone continuation bytes
        "\xE2\x82",                  // cut short at the end
        "\xE2\x82" "A\xF0\x9F\x98",  // cut short, then more text
        "\xC3",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(Hex(t));
        const std::u32string decoded = DecodeUtf8(t);
        EXPECT_EQ(decoded, utf8proc.Decode(t));
        EXPECT_EQ(EncodeUtf8(decoded), utf8proc.Encode(decoded));
    }
    const std::u32string odd = {U'a', 0xD800, 0xDFFF, 0x110000, 0x10FFFF, 0x7FF, 0x800, 0xFFFF, 0x10000};
    EXPECT_EQ(EncodeUtf8(odd), utf8proc.Encode(odd));
}
