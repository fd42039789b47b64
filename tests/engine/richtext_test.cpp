// The label markup: tags colour and embolden runs and never show as text; everything
// that is not a well-formed tag is text, as a player typed it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/richtext.h"

using namespace zel;

namespace {

// A run as "text", then "*" when bold, then "#rrggbbaa" when coloured; runs joined by
// "|", lines by "/".
std::string Describe(const std::vector<TextLine>& lines) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (l) out += "/";
        for (std::size_t r = 0; r < lines[l].size(); ++r) {
            const TextRun& run = lines[l][r];
            if (r) out += "|";
            out += run.text;
            if (run.bold) out += "*";
            if (run.hasColor) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", byte(run.color.r), byte(run.color.g),
                              byte(run.color.b), byte(run.color.a));
                out += hex;
            }
        }
    }
    return out;
}

struct Case {
    const char* text;
    bool bold;
    const char* runs;
};

}  // namespace

TEST(RichText, TagsBecomeRunsAndTextStaysAsWritten) {
    const Case cases[] = {
        {"Best", false, "Best"},
        {"Best", true, "Best*"},
        {"Score <b>120</b>", false, "Score |120*"},
        {"<color=#ff8000>Great</color>!", false, "Great#ff8000ff|!"},
        {"<color=#10203040>dim</color>", false, "dim#10203040"},
        {"<color=yellow>Combo</color>", false, "Combo#ffeb04ff"},
        // An inner colour ends and the outer one is back.
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>", false, "a#ff0000ff|b#00ff00ff|c#ff0000ff"},
        // A colour that can't be read keeps the one around it.
        {"<color=#ff0000>a<color=#zz>b</color></color>", false, "a#ff0000ff|b#ff0000ff"},
        {"<b><b>x</b>y</b>z", false, "x*|y*|z"},
        {"</b>x", false, "x"},  // a stray closing tag neither shows nor unbolds
        {"<size=40>Big</size> <i>it</i>", false, "Big| |it"},  // unknown tags are dropped, never shown
        {"1 < 2 > 0", false, "1 < 2 > 0"},
        {"<3 you", false, "<3 you"},
        {"a <b", false, "a <b"},
        {"<>", false, "<>"},
        {"Game\nOver", false, "Game/Over"},
        {"<b>New\nbest</b>", false, "New*/best*"},
        {"", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text, c.bold)), c.runs) << "label: " << c.text;
}
