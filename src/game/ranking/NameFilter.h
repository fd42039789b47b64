// The accent stripping both name filters share: the name is decomposed, its combining
// marks dropped and the Vietnamese D with stroke made plain, then put in the form asked for.
#pragma once

#include <string>

#include "engine/text.h"

namespace zel {

inline std::string StripAccents(const UnicodeText& unicode, const std::string& s, NormalForm finalForm) {
    std::u32string kept;
    for (char32_t c : unicode.Decode(unicode.Normalize(s, NormalForm::D))) {
        if (unicode.IsNonSpacingMark(c)) continue;
        // These two have no decomposition, so dropping marks leaves them as they are.
        if (c == 0x0110) c = U'D';
        if (c == 0x0111) c = U'd';
        kept.push_back(c);
    }
    return unicode.Normalize(unicode.Encode(kept), finalForm);
}

}  // namespace zel
