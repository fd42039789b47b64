// Unicode through the browser (see WebUnicodeText.h). Text reaches the browser only once
// made valid, so no lone surrogate or bad byte ever meets its string functions.
#include "platform/web/WebUnicodeText.h"

#include <emscripten.h>

#include <cstdlib>

#include "protocol/Utf8Codec.h"

namespace zel::web {

namespace {

// clang-format off
EM_JS(char*, js_normalize, (const char* utf8, int composed), {
    const text = UTF8ToString(utf8).normalize(composed ? 'NFC' : 'NFD');
    const n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    if (p) stringToUTF8(text, p, n);
    return p;
});
// The pattern is ^\p{Mn}$; its backslash is written as character 92, as a backslash in
// here does not reach the page's script.
EM_JS(int, js_is_mn, (int c), {
    const test = Module.zelMn || (Module.zelMn = new RegExp('^' + String.fromCharCode(92) + 'p{Mn}$', 'u'));
    return test.test(String.fromCodePoint(c)) ? 1 : 0;
});
// clang-format on

}  // namespace

std::u32string WebUnicodeText::Decode(const std::string& utf8) const { return DecodeUtf8(utf8); }

std::string WebUnicodeText::Encode(const std::u32string& text) const { return EncodeUtf8(text); }

std::string WebUnicodeText::Normalize(const std::string& utf8, NormalForm form) const {
    // A NUL would end the text on its way to the browser: normalise the pieces between them.
    const std::string valid = EncodeUtf8(DecodeUtf8(utf8));
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t nul = valid.find('\0', from);
        const std::string piece = valid.substr(from, nul == std::string::npos ? std::string::npos : nul - from);
        if (char* p = piece.empty() ? nullptr : js_normalize(piece.c_str(), form == NormalForm::C ? 1 : 0)) {
            out += p;
            std::free(p);
        } else {
            out += piece;
        }
        if (nul == std::string::npos) break;
        out += '\0';
        from = nul + 1;
    }
    return out;
}

bool WebUnicodeText::IsNonSpacingMark(char32_t c) const {
    // No mark comes before the combining diacriticals at U+0300; surrogates and what lies
    // past U+10FFFF are no characters at all.
    if (c < 0x300 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    return js_is_mn(static_cast<int>(c)) != 0;
}

}  // namespace zel::web
