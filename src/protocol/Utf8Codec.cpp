// Strict UTF-8 decoding with a replacement per bad byte, encoding, and the character steps
// built on the same reading of a sequence.
#include "protocol/Utf8Codec.h"

namespace zel {

namespace {

// A continuation byte has 10 as its top two bits.
bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid sequence at `p` (with `left` bytes there) and its code point,
// or 0 when the byte there starts none.
int Sequence(const unsigned char* p, std::size_t left, char32_t& cp) {
    // Reads a byte at once, so `left` must be at least 1; the callers here stop at the end of the
    // text.
    const unsigned char b = p[0];
    if (b < 0x80) return cp = b, 1;
    int n;
    char32_t min;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. Stray
    // continuation bytes match no branch and give 0.
    if (b >= 0xC2 && b <= 0xDF) n = 2, min = 0x80, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, min = 0x800, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, min = 0x10000, cp = b & 0x07;
    else return 0;
    if (b == 0xE0) lo = 0xA0;       // overlong
    else if (b == 0xED) hi = 0x9F;  // surrogates
    else if (b == 0xF0) lo = 0x90;  // overlong
    else if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
    // The length is tested first, so a sequence cut off by the end of the text gives 0 without
    // reading past it.
    if (left < static_cast<std::size_t>(n) || p[1] < lo || p[1] > hi) return 0;
    for (int i = 1; i < n; ++i) {
        // `cp` already holds part of a value here, so callers must look at the returned length
        // before using it.
        if (!Continuation(p[i])) return 0;
        // Each byte adds six bits: for E2 82 AC, `cp` goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return cp >= min ? n : 0;
}

// The bytes of the character at `i`: its sequence, or 1 for a bad byte (`valid` false).
std::size_t CharacterAt(const std::string& utf8, std::size_t i, bool& valid, char32_t& cp) {
    const int n = Sequence(reinterpret_cast<const unsigned char*>(utf8.data()) + i, utf8.size() - i, cp);
    valid = n > 0;
    // The 1 for a bad byte also keeps every loop built on this moving forward.
    return valid ? static_cast<std::size_t>(n) : 1;
}

std::size_t CharacterAt(const std::string& utf8, std::size_t i) {
    bool valid;
    char32_t cp;
    return CharacterAt(utf8, i, valid, cp);
}

}  // namespace

std::u32string DecodeUtf8(const std::string& utf8) {
    std::u32string out;
    // A text never has more code points than bytes, so this is room enough.
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t left = utf8.size();
    while (left > 0) {
        char32_t cp = 0;
        const int n = Sequence(p, left, cp);
        if (n == 0) {
            out.push_back(0xFFFD);
            // Only the one byte is skipped and the next is read afresh: E2 82 41 gives two U+FFFD
            // and then "A".
            ++p, --left;
        } else {
            out.push_back(cp);
            p += n, left -= static_cast<std::size_t>(n);
        }
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // The lead byte takes the top bits and each later byte six more: 0x20AC becomes E2 82
            // AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> SplitUtf8(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = CharacterAt(utf8, i);
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t CountUtf8(const std::string& utf8) {
    std::size_t count = 0;
    // A bad byte steps by 1 and counts as one character, which keeps the count equal to the length
    // of DecodeUtf8's result.
    for (std::size_t i = 0; i < utf8.size(); ++count) i += CharacterAt(utf8, i);
    return count;
}

std::size_t Utf8PrefixBytes(const std::string& utf8, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < utf8.size() && n < characters; ++n) i += CharacterAt(utf8, i);
    return i;
}

std::string CutUtf8(const std::string& utf8, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t n = CharacterAt(utf8, i);
        // A character that would cross the limit is left out whole: "a" plus a three-byte
        // character, cut at 3 bytes, leaves just "a".
        if (i + n > maxBytes) break;
        i += n;
    }
    return utf8.substr(0, i);
}

std::string DropInvalidUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        bool valid;
        char32_t cp;
        const std::size_t n = CharacterAt(utf8, i, valid, cp);
        // A U+FFFD properly encoded in the text is valid and stays; only bytes that fail to decode
        // go.
        if (valid) out.append(utf8, i, n);
        i += n;
    }
    return out;
}

std::string AsciiOfUtf8(const std::string& utf8, char standIn) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        bool valid;
        char32_t cp;
        i += CharacterAt(utf8, i, valid, cp);
        out += valid && cp < 0x80 ? static_cast<char>(cp) : standIn;
    }
    return out;
}

}  // namespace zel
