// UTF-8 to code points and back in plain C++, for text backends that have no Unicode
// library of their own (the browser page). Strict UTF-8: overlong forms, surrogates and
// code points past U+10FFFF are not characters.
#pragma once

#include <string>

namespace zel {

// Each byte that does not start a valid sequence reads as one U+FFFD.
std::u32string DecodeUtf8(const std::string& utf8);
// Code points that are not characters (surrogates, past U+10FFFF) are written as U+FFFD.
std::string EncodeUtf8(const std::u32string& text);

}  // namespace zel
