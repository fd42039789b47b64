// The markup of the game's labels: <b> and <color=...> split a label into coloured runs,
// one list per line, for every renderer to draw the same way.
#include "engine/richtext.h"

#include <cctype>
#include <cstdlib>

namespace zel {

namespace {

// Accepts a lowercase colour name, #RRGGBB or #RRGGBBAA, with hex digits in either case. On false,
// `out` is left untouched, so the caller picks the fallback.
bool ParseHexColor(const std::string& v, Color& out) {
    std::string h = v;
    // A quoted value loses its first and last characters: "red" with its quotes is 5 characters
    // and keeps the middle 3. A lone quote becomes empty and is refused below.
    if (!h.empty() && h[0] == '"') h = h.substr(1, h.size() >= 2 ? h.size() - 2 : 0);
    static const struct {
        const char* name;
        Color c;
    } names[] = {{"white", Color::Rgb(255, 255, 255)}, {"black", Color::Rgb(0, 0, 0)},     {"red", Color::Rgb(255, 0, 0)},
                 {"green", Color::Rgb(0, 128, 0)},     {"blue", Color::Rgb(0, 0, 255)},    {"yellow", Color::Rgb(255, 235, 4)},
                 {"orange", Color::Rgb(255, 165, 0)},  {"purple", Color::Rgb(128, 0, 128)}};
    for (auto& n : names)
        if (h == n.name) return out = n.c, true;
    if (h.empty() || h[0] != '#' || (h.size() != 7 && h.size() != 9)) return false;
    // strtoul would stop quietly at a bad digit and return the part before it, so each digit is
    // checked first.
    for (std::size_t i = 1; i < h.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(h[i]))) return false;
    const unsigned long v32 = std::strtoul(h.c_str() + 1, nullptr, 16);
    // #FF8000 reads as 0xFF8000: shifts of 16, 8 and 0 give 255, 128 and 0. Eight digits put red
    // at bit 24 and alpha lowest.
    if (h.size() == 7)
        out = Color::Rgb(static_cast<int>(v32 >> 16 & 255), static_cast<int>(v32 >> 8 & 255), static_cast<int>(v32 & 255));
    else
        out = Color::Rgb(static_cast<int>(v32 >> 24 & 255), static_cast<int>(v32 >> 16 & 255),
                         static_cast<int>(v32 >> 8 & 255), static_cast<int>(v32 & 255));
    return true;
}

// Only the name before '=' is checked, so "color=#ff0000" passes while the text in "1 < 2 > 0"
// stays literal.
bool LooksLikeTag(const std::string& body) {
    if (body.empty()) return false;
    std::size_t i = body[0] == '/' ? 1 : 0;
    if (i >= body.size() || !std::isalpha(static_cast<unsigned char>(body[i]))) return false;
    for (; i < body.size() && body[i] != '='; ++i)
        if (!std::isalnum(static_cast<unsigned char>(body[i])) && body[i] != '-') return false;
    return true;
}

}  // namespace

// Bold depth and the colour stack outlive a newline, so a tag can span lines. Empty text still
// gives one empty line.
std::vector<TextLine> ParseRichText(const std::string& text, bool bold) {
    std::vector<TextLine> lines(1);
    std::vector<Color> colors;
    int boldDepth = 0;
    std::string cur;
    // A run takes the style in force when it is flushed, so this must come before any change to
    // boldDepth or colors.
    auto flush = [&] {
        if (cur.empty()) return;
        TextRun run;
        run.text = cur;
        run.bold = bold || boldDepth > 0;
        run.hasColor = !colors.empty();
        if (run.hasColor) run.color = colors.back();
        lines.back().push_back(run);
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\n') {
            flush();
            lines.emplace_back();
            continue;
        }
        if (ch == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string body = text.substr(i + 1, close - i - 1);
                if (LooksLikeTag(body)) {
                    flush();
                    if (body == "b") ++boldDepth;
                    else if (body == "/b") boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
                    else if (body.rfind("color=", 0) == 0) {
                        Color c;
                        // An unreadable colour still pushes an entry, repeating the current one,
                        // so its </color> doesn't pop the outer colour.
                        colors.push_back(ParseHexColor(body.substr(6), c) ? c : (colors.empty() ? Color{} : colors.back()));
                    } else if (body == "/color" && !colors.empty()) colors.pop_back();
                    // Unknown tags such as <i> end here too and vanish from the text.
                    i = close;
                    continue;
                }
            }
        }
        cur += ch;
    }
    flush();
    return lines;
}

}  // namespace zel
