// The digest, cipher and Base64 service on OpenSSL's libcrypto (EVP).
#pragma once

#include "engine/text.h"

namespace zel {

class OpenSslCipher : public Cipher {
public:
    std::array<std::uint8_t, 16> Md5(const std::string& bytes) const override;
    std::string TripleDesEncrypt(const std::string& key16, const std::string& plain) const override;
    std::optional<std::string> TripleDesDecrypt(const std::string& key16, const std::string& cipher) const override;
    std::string Base64Encode(const std::string& bytes) const override;
    std::optional<std::string> Base64Decode(const std::string& text) const override;
};

}  // namespace zel
