// The signature digest and the text cipher pair of the leaderboard protocol.
#include "game/api/MD5.h"

#include "engine/text.h"
#include "protocol/Utf8Codec.h"

namespace zel {

namespace {

// The key is the raw digest bytes, not their hexadecimal text. The explicit length keeps zero
// bytes inside the digest from cutting it short.
std::string KeyOf(const Cipher& cipher, const std::string& key) {
    const auto d = cipher.Md5(key);
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

}  // namespace

std::string MD5::CreateMD5(const Cipher& cipher, const std::string& input) {
    const std::string ascii = AsciiOfUtf8(input, '?');
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // The high half of each byte is written first, and zeros are kept: 0x0A gives "0a", so the
    // length is constant.
    for (std::uint8_t b : cipher.Md5(ascii)) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string MD5::Encrypt(const Cipher& cipher, const std::string& text, const std::string& key) {
    return cipher.Base64Encode(cipher.TripleDesEncrypt(KeyOf(cipher, key), text));
}

std::optional<std::string> MD5::Decrypt(const Cipher& cipher, const std::string& cipherText, const std::string& key) {
    const auto raw = cipher.Base64Decode(cipherText);
    // Bad Base64 stops here; a failure in the decryption itself is passed on by the return below.
    if (!raw) return std::nullopt;
    return cipher.TripleDesDecrypt(KeyOf(cipher, key), *raw);
}

}  // namespace zel
