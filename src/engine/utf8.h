// UTF-8 helpers for text entry: the length of a character from its first byte, and a
// string cut into its characters.
#pragma once

#include <string>
#include <vector>

namespace zel {

inline std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

inline std::vector<std::string> SplitUtf8(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace zel
