// utf8proc refuses invalid UTF-8 outright, so every text is first decoded with each bad
// byte read as U+FFFD; what reaches the normaliser is then always valid. The library is
// loaded when a text is first asked about (a name typed, a request signed), not when the
// game starts; without it texts are decoded by the game's own codec and left as they are.
#include "platform/utf8proc/Utf8procText.h"

#include <cstdlib>

#include <utf8proc.h>

#include "platform/LoadedLibrary.h"
#include "protocol/Utf8Codec.h"

namespace zel {

namespace {

// The functions taken from the library, each as X(member, symbol): the table and its
// look-ups are made from this one list.
#define UTF8PROC_FUNCTIONS(X) \
    X(iterate, utf8proc_iterate) \
    X(codepoint_valid, utf8proc_codepoint_valid) \
    X(encode_char, utf8proc_encode_char) \
    X(map, utf8proc_map) \
    X(category, utf8proc_category)

// utf8proc's functions, looked up once in the library, which is never unloaded.
struct Utf8proc {
    UTF8PROC_FUNCTIONS(ZEL_LIBRARY_MEMBER)
    bool ok = false;
};

const Utf8proc& Lib() {
    static const Utf8proc u = ZEL_LOAD_LIBRARY(Utf8proc, "libutf8proc.so.2", UTF8PROC_FUNCTIONS);
    return u;
}

}  // namespace

std::u32string Utf8procText::Decode(const std::string& utf8) const {
    const Utf8proc& u = Lib();
    if (!u.ok) return DecodeUtf8(utf8);
    std::u32string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = u.iterate(p, left, &cp);
        if (n <= 0 || cp < 0) {
            out.push_back(0xFFFD);
            ++p, --left;
            continue;
        }
        out.push_back(static_cast<char32_t>(cp));
        p += n, left -= n;
    }
    return out;
}

std::string Utf8procText::Encode(const std::u32string& text) const {
    const Utf8proc& u = Lib();
    if (!u.ok) return EncodeUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        utf8proc_uint8_t buf[4];
        const auto cp = static_cast<utf8proc_int32_t>(u.codepoint_valid(static_cast<utf8proc_int32_t>(c)) ? c : 0xFFFD);
        const utf8proc_ssize_t n = u.encode_char(cp, buf);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

std::string Utf8procText::Normalize(const std::string& utf8, NormalForm form) const {
    const std::string valid = Encode(Decode(utf8));
    const Utf8proc& u = Lib();
    if (!u.ok) return valid;
    utf8proc_uint8_t* result = nullptr;
    const int options = UTF8PROC_STABLE | (form == NormalForm::D ? UTF8PROC_DECOMPOSE : UTF8PROC_COMPOSE);
    const utf8proc_ssize_t n = u.map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                                            static_cast<utf8proc_ssize_t>(valid.size()), &result,
                                            static_cast<utf8proc_option_t>(options));
    if (n < 0) {
        std::free(result);
        return valid;
    }
    std::string out(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n));
    std::free(result);
    return out;
}

bool Utf8procText::IsNonSpacingMark(char32_t c) const {
    const Utf8proc& u = Lib();
    return u.ok && u.category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_MN;
}

}  // namespace zel
