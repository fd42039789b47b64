// The Unicode service on utf8proc: decoding, normalisation and general categories.
#pragma once

#include "engine/text.h"

namespace zel {

class Utf8procText : public UnicodeText {
public:
    std::u32string Decode(const std::string& utf8) const override;
    std::string Encode(const std::u32string& text) const override;
    std::string Normalize(const std::string& utf8, NormalForm form) const override;
    bool IsNonSpacingMark(char32_t c) const override;
};

}  // namespace zel
