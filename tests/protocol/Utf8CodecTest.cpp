// The character steps of the UTF-8 codec on the texts that break walkers: letters of two,
// three and four bytes, overlong forms, surrogates, stray and cut-short bytes. Every step
// must count a bad byte as one character, as decoding does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/Utf8Codec.h"

using namespace zel;

namespace {

const std::string kE = "\xC3\xA9";             // é
const std::string kEuro = "\xE2\x82\xAC";      // €
const std::string kSmile = "\xF0\x9F\x98\x80";  // 😀

struct Text {
    const char* what;
    std::string utf8;
    std::vector<std::string> characters;
    std::string valid;  // with the bad bytes left out
    std::string ascii;  // every character outside ASCII as '?'
};

const Text kTexts[] = {
    {"empty", "", {}, "", ""},
    {"plain", "Zo", {"Z", "o"}, "Zo", "Zo"},
    {"two, three and four bytes", "a" + kE + kEuro + kSmile, {"a", kE, kEuro, kSmile}, "a" + kE + kEuro + kSmile, "a???"},
    {"a stray continuation byte", "a\x80" "b", {"a", "\x80", "b"}, "ab", "a?b"},
    {"a lead byte cut short by a letter", "\xE2\x82" "A", {"\xE2", "\x82", "A"}, "A", "??A"},
    {"cut short at the end", "Zo\xC3", {"Z", "o", "\xC3"}, "Zo", "Zo?"},
    {"an overlong slash", "\xC0\xAF", {"\xC0", "\xAF"}, "", "??"},
    {"a surrogate", "\xED\xA0\x80", {"\xED", "\xA0", "\x80"}, "", "???"},
    {"past U+10FFFF", "\xF4\x90\x80\x80" "x", {"\xF4", "\x90", "\x80", "\x80", "x"}, "x", "????x"},
    {"bytes that never start a character", "\xFF\xFE", {"\xFF", "\xFE"}, "", "??"},
};

}  // namespace

TEST(Utf8Codec, SplitsCountsCleansAndWritesAsciiAsDecodingReads) {
    for (const Text& t : kTexts) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(SplitUtf8(t.utf8), t.characters);
        EXPECT_EQ(CountUtf8(t.utf8), t.characters.size());
        EXPECT_EQ(CountUtf8(t.utf8), DecodeUtf8(t.utf8).size());
        EXPECT_EQ(DropInvalidUtf8(t.utf8), t.valid);
        EXPECT_EQ(AsciiOfUtf8(t.utf8, '?'), t.ascii);
        std::string joined;
        for (std::size_t n = 0; n <= t.characters.size(); ++n) {
            EXPECT_EQ(Utf8PrefixBytes(t.utf8, n), joined.size()) << n << " characters";
            if (n < t.characters.size()) joined += t.characters[n];
        }
        EXPECT_EQ(joined, t.utf8);
        EXPECT_EQ(Utf8PrefixBytes(t.utf8, t.characters.size() + 5), t.utf8.size());
    }
}

TEST(Utf8Codec, CutNeverSplitsACharacter) {
    const std::string text = "a" + kE + kEuro + kSmile;  // characters end at bytes 1, 3, 6, 10
    const struct {
        std::size_t maxBytes;
        std::string kept;
    } cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a" + kE}, {5, "a" + kE}, {6, "a" + kE + kEuro},
        {9, "a" + kE + kEuro}, {10, text}, {200, text},
    };
    for (const auto& c : cases) EXPECT_EQ(CutUtf8(text, c.maxBytes), c.kept) << c.maxBytes << " bytes";
    // A bad byte is a character of one byte: it may end a cut, and a cut never ends inside
    // a valid letter after it.
    EXPECT_EQ(CutUtf8("\xFF" + kE, 2), "\xFF");
    EXPECT_EQ(CutUtf8("\xFF" + kE, 3), "\xFF" + kE);
}
