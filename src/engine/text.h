// Text and cipher services the leaderboard needs: the MD5 digest, two-key Triple DES,
// Base64, Unicode normalisation and character categories. Backends: src/platform/openssl
// (digest, cipher, Base64) and src/platform/utf8proc (Unicode) on the desktop,
// src/platform/portable and src/platform/web on the page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zel {

class Cipher {
public:
    virtual ~Cipher() = default;
    virtual std::array<std::uint8_t, 16> Md5(const std::string& bytes) const = 0;
    // Triple DES in ECB mode with PKCS#7 padding, keyed with 16 bytes as K1 K2 K1.
    // Deciphering answers nothing when the data is not whole blocks or the padding is wrong.
    virtual std::string TripleDesEncrypt(const std::string& key16, const std::string& plain) const = 0;
    virtual std::optional<std::string> TripleDesDecrypt(const std::string& key16, const std::string& cipher) const = 0;
    // Standard Base64 with '=' padding, one line. Decoding answers nothing for text that is
    // not valid Base64.
    virtual std::string Base64Encode(const std::string& bytes) const = 0;
    virtual std::optional<std::string> Base64Decode(const std::string& text) const = 0;
};

enum class NormalForm { D, C };

class UnicodeText {
public:
    virtual ~UnicodeText() = default;
    // The code points of UTF-8 text; each byte that does not start a valid sequence reads
    // as U+FFFD, so broken text stays text.
    virtual std::u32string Decode(const std::string& utf8) const = 0;
    virtual std::string Encode(const std::u32string& text) const = 0;
    // Canonical decomposition (D) or composition (C); invalid bytes read as U+FFFD.
    virtual std::string Normalize(const std::string& utf8, NormalForm form) const = 0;
    // The Unicode general category is "non-spacing mark" (Mn).
    virtual bool IsNonSpacingMark(char32_t c) const = 0;
};

}  // namespace zel
