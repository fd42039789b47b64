// Percent-encoding for forms and queries.
#include "protocol/UrlText.h"

namespace zel {

std::string UrlEscape(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Reading bytes as unsigned keeps the shift below within the table: 0xC3 gives 12 and 3, so
    // "%C3". A space becomes "%20", not '+', and a multi-byte character becomes one triplet per
    // byte.
    for (const unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace zel
