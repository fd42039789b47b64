// Strict reading of URL-encoded form bodies and of the field values the game sends.
#include "FormBody.h"

#include <charconv>

#include "protocol/Utf8Codec.h"

namespace zel::server {
namespace {

// Takes both letter cases; -1 marks a character that is no hex digit, which Decode turns into a
// failure.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // Both digits must lie inside the text: "%4" has i + 2 = 2 and size 2, so it is
            // refused, while "%41" has size 3 and passes.
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%4A" gives 4 * 16 + 10 = 74, the letter J. Any byte can result, even NUL, so text
            // checks belong to the caller.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// Splits before decoding, so an escaped "&" or "=" stays part of its value. Fields read before an
// error remain in `values`, so callers must look at `error` first.
FormFields ParseForm(std::string_view body) {
    FormFields form;
    std::size_t pos = 0;
    while (pos <= body.size()) {
        std::size_t amp = body.find('&', pos);
        if (amp == std::string_view::npos) amp = body.size();
        const std::string_view segment = body.substr(pos, amp - pos);
        // For the last segment this is size + 1, which ends the loop. After a trailing "&" it
        // equals size, giving one empty segment that is skipped.
        pos = amp + 1;
        if (segment.empty()) continue;
        // Only the first "=" separates: "a=b=c" is the field a with the value "b=c".
        const auto eq = segment.find('=');
        if (eq == std::string_view::npos) {
            form.error = "a form field without \"=\"";
            return form;
        }
        auto name = Decode(segment.substr(0, eq));
        auto value = Decode(segment.substr(eq + 1));
        if (!name || !value) {
            form.error = "a broken %-escape in the form";
            return form;
        }
        // Compared after decoding, so "a" and "%61" count as the same field.
        if (form.values.count(*name)) {
            form.error = "a form field given twice";
            return form;
        }
        form.values.emplace(std::move(*name), std::move(*value));
    }
    return form;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits are known to be good by now, so this catches overflow: 2147483647 is read,
    // 2147483648 gives nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Comparing lengths is enough because the codec only leaves bytes out; an empty text is well
// formed.
std::optional<std::size_t> Utf8Length(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string bytes(text);
    // Well formed exactly when the codec drops nothing from it as invalid.
    if (DropInvalidUtf8(bytes).size() != bytes.size()) return std::nullopt;
    return CountUtf8(bytes);
}

}  // namespace zel::server
