// The Unicode service on the browser's own tables: normalisation through
// String.prototype.normalize and the non-spacing mark category through /\p{Mn}/u; UTF-8
// decoding and encoding are the portable codec's.
#pragma once

#include "engine/text.h"

namespace zel::web {

class WebUnicodeText : public UnicodeText {
public:
    std::u32string Decode(const std::string& utf8) const override;
    std::string Encode(const std::u32string& text) const override;
    std::string Normalize(const std::string& utf8, NormalForm form) const override;
    bool IsNonSpacingMark(char32_t c) const override;
};

}  // namespace zel::web
