// The leaderboard's digest utility: the MD5 signature of a request, and a text cipher
// pair kept beside it (keyed by the MD5 of a pass phrase) that the game itself never calls.
#pragma once

#include <optional>
#include <string>

namespace zel {

class Cipher;

class MD5 {
public:
    // 32 lower-case hexadecimal digits of the MD5 of `input` taken as 7-bit ASCII, every
    // character outside ASCII counted as "?".
    static std::string CreateMD5(const Cipher& cipher, const std::string& input);
    // Triple DES (ECB, PKCS#7) keyed with the MD5 of `key`, as standard Base64.
    static std::string Encrypt(const Cipher& cipher, const std::string& text, const std::string& key);
    // The inverse; nothing when `cipher` is not valid Base64 or its padding does not check out.
    static std::optional<std::string> Decrypt(const Cipher& cipher, const std::string& cipherText,
                                              const std::string& key);
};

}  // namespace zel
