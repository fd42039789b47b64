// Looks texts up in the current catalogue and writes numbers the language's way.
#include "engine/Language.h"

#include <cctype>

#include "engine/TextMetrics.h"

namespace zel {

Language::Language(std::string code, Catalogue catalogue) : code_(std::move(code)), catalogue_(std::move(catalogue)) {
    // The catalogue shows how its language writes 12345 and 1234; the separator is what
    // stands between the digit groups, and a language that leaves 1234 whole groups from
    // five digits on.
    const std::string wide = TrContext("digit grouping", "12,345");
    if (wide.size() > 5 && wide.compare(0, 2, "12") == 0 && wide.compare(wide.size() - 3, 3, "345") == 0)
        separator_ = wide.substr(2, wide.size() - 5);
    const std::string four = TrContext("digit grouping", "1,234");
    groupFrom_ = four == "1234" ? 5 : 4;
}

void Language::Switch(Language&& other) {
    const unsigned v = version_;
    *this = std::move(other);
    version_ = v + 1;
}

std::string Language::Tr(const std::string& msgid) const { return TrContext("", msgid); }

std::string Language::TrContext(const std::string& context, const std::string& msgid) const {
    if (code_ == kPseudo) return Pseudo(msgid);
    const std::string* t = catalogue_.Find(context, msgid);
    return t ? *t : msgid;
}

std::string Language::TrPlural(const std::string& msgid, const std::string& plural, unsigned long n) const {
    if (code_ == kPseudo) return Pseudo(n == 1 ? msgid : plural);
    std::string t = catalogue_.FindPlural("", msgid, n);
    return !t.empty() ? t : n == 1 ? msgid : plural;
}

std::string Language::GroupDigits(const std::string& text) const {
    std::string out;
    bool inTag = false;  // markup such as <color=#ff0000> keeps its digits
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') inTag = true;
        if (text[i] == '>') inTag = false;
        if (inTag || !std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        const std::size_t len = j - i;
        for (std::size_t k = 0; k < len; ++k) {
            if (k > 0 && len >= groupFrom_ && (len - k) % 3 == 0) out += separator_;
            out += text[i + k];
        }
        i = j;
    }
    return out;
}

// Accented twins of the letters, and 40 % more length in tildes, so the layout meets a
// text as long as German's longest and sees accents above and below.
std::string Language::Pseudo(const std::string& text) const {
    static const char32_t lower[] = U"àƀçđéƒĝĥîĵķĺɱñöþʠŕšţûṽŵẋýž";
    static const char32_t upper[] = U"ÅƁÇĐÉƑĜĤÎĴĶĹṀÑÖÞǪŔŠŢÛṼŴẊÝŽ";
    std::u32string out;
    std::size_t letters = 0;
    bool inTag = false, afterPercent = false;
    for (char32_t c : DecodeUtf8(text)) {
        if (c == '<') inTag = true;
        const bool placeholder = afterPercent;  // "%d", "%s" and "%%" stay as they are
        afterPercent = !placeholder && c == '%';
        if (placeholder || inTag) {
            // kept
        } else if (c >= 'a' && c <= 'z') {
            c = lower[c - 'a'], ++letters;
        } else if (c >= 'A' && c <= 'Z') {
            c = upper[c - 'A'], ++letters;
        } else if (c != '%' && c != '\n') {
            ++letters;
        }
        if (c == '>') inTag = false;
        out.push_back(c);
    }
    if (letters == 0) return text;
    const std::size_t extra = (letters * 4 + 9) / 10;
    // The stretch goes on the first line, so a one-line label meets all of it.
    std::u32string pad(extra, U'~');
    const std::size_t nl = out.find(U'\n');
    out.insert(nl == std::u32string::npos ? out.size() : nl, pad);
    return EncodeUtf8(out);
}

std::string FillIn(const std::string& text, const std::string& value) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '%') {
                out += '%', ++i;
                continue;
            }
            if ((next == 'd' || next == 's') && !filled) {
                out += value, ++i, filled = true;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace zel
