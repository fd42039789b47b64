// The game's message signature, computed with OpenSSL's MD5 and compared in constant time.
#include "Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "protocol/Utf8Codec.h"

namespace zel::server {

// Builds the signature in three steps, joining the keys and fields, reducing the text to ASCII and
// hashing it to hex, and compares signatures.
std::string AsciiForSigning(std::string_view utf8) {
    return AsciiOfUtf8(std::string(utf8), '?');
}

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so the byte 0x3F becomes "3f"; the 16 bytes of an MD5 digest give 32
        // digits.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

std::string SignFields(const SigningKeys& keys, const std::vector<std::string_view>& fields) {
    return Md5Hex(AsciiForSigning(SignedText(keys, fields)));
}

bool SignatureMatches(std::string_view expected, std::string_view given) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths must be
    // turned away first.
    if (expected.size() != given.size()) return false;
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace zel::server
