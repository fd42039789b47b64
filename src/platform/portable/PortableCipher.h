// The digest, cipher and Base64 service in plain C++ with no library beneath it: MD5,
// two-key Triple DES (ECB, PKCS#7) and Base64 for the browser page, where OpenSSL does
// not build and the browser's own crypto has neither MD5 nor DES. It answers what the
// OpenSSL backend answers, byte for byte.
#pragma once

#include "engine/text.h"

namespace zel {

class PortableCipher : public Cipher {
public:
    std::array<std::uint8_t, 16> Md5(const std::string& bytes) const override;
    // A key that is not 16 bytes throws std::invalid_argument, as no cipher can be made.
    std::string TripleDesEncrypt(const std::string& key16, const std::string& plain) const override;
    std::optional<std::string> TripleDesDecrypt(const std::string& key16, const std::string& cipher) const override;
    std::string Base64Encode(const std::string& bytes) const override;
    std::optional<std::string> Base64Decode(const std::string& text) const override;
};

}  // namespace zel
