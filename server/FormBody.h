// Reads the game's URL-encoded form bodies strictly: every field once, escapes well formed,
// and checks the texts and numbers in them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zel::server {

struct FormFields {
    std::map<std::string, std::string, std::less<>> values;
    std::string error;  // empty when the body was read; otherwise what was wrong (no value quoted)
};

// "a=1&b=x%20y+z": "+" is a space, "%XX" a byte. A field given twice, a segment without "=",
// or a broken escape is an error.
FormFields ParseForm(std::string_view body);

// Decimal 32-bit integer: optional "-" then digits.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// Number of characters when `text` is well-formed UTF-8 without NUL; nullopt otherwise.
std::optional<std::size_t> Utf8Length(std::string_view text);

}  // namespace zel::server
