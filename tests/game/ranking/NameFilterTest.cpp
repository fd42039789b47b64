// The two name filters over one table of names, broken UTF-8 included: the name field's
// filter ends composed, the screen's own ends decomposed; both drop every accent.
#include <gtest/gtest.h>

#include "engine/text.h"
#include "game/ranking/NameFilter.h"
#include "platform/utf8proc/Utf8procText.h"

using namespace zel;

TEST(NameFilter, AccentsGoAndEverythingElseStays) {
    const Utf8procText unicode;
    struct Case {
        const char* typed;
        const char* composed;    // the name field's filter (NFC)
        const char* decomposed;  // the screen's filter (NFD)
    };
    const Case cases[] = {
        {"\xC3\xA9", "e", "e"},                                   // é
        {"\xE1\xBB\xAF", "u", "u"},                               // ữ: two marks on one letter
        {"\xC4\x90\xC4\x91", "Dd", "Dd"},                         // Đđ have no decomposition
        {"Nguy\xE1\xBB\x85n V\xC4\x83n \xC4\x90\xE1\xBB\xA9" "c", "Nguyen Van Duc", "Nguyen Van Duc"},
        {"e\xCC\x81", "e", "e"},                                  // already decomposed
        {"\xE2\x84\xAB", "A", "A"},                               // the angstrom sign
        {"\xC3\xB8 \xC5\x82", "\xC3\xB8 \xC5\x82", "\xC3\xB8 \xC5\x82"},  // ø ł: no marks to drop
        {"\xEF\xAC\x81", "\xEF\xAC\x81", "\xEF\xAC\x81"},         // ﬁ: only a compatibility form
        {"Ana_99 !?-", "Ana_99 !?-", "Ana_99 !?-"},
        {"", "", ""},
        // Hangul syllables come back whole from the composing filter, as jamo from the other.
        {"\xED\x95\x9C\xEA\xB5\xAD", "\xED\x95\x9C\xEA\xB5\xAD",
         "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xE1\x84\x80\xE1\x85\xAE\xE1\x86\xA8"},
        // Bytes that are not UTF-8 become U+FFFD, one per bad byte; nothing else changes.
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC3", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"\xED\xA0\x80" "\xC3\xA9", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "e", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripAccents(unicode, c.typed, NormalForm::C), c.composed) << c.typed;
        EXPECT_EQ(StripAccents(unicode, c.typed, NormalForm::D), c.decomposed) << c.typed;
        // Each filter maps its own output to itself, so the field's change chain stops.
        EXPECT_EQ(StripAccents(unicode, c.composed, NormalForm::C), c.composed) << c.typed;
    }
    // A NUL inside the text is kept as a character, not taken as the end.
    EXPECT_EQ(StripAccents(unicode, std::string("x\0\xC3\xA9", 4), NormalForm::C), std::string("x\0e", 3));
}
