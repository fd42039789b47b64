// The language layer on the game's own catalogues: plural rules as the catalogues state
// them, digits grouped each language's way, the pseudo-language's stretch, damaged
// catalogue files refused, and a device's language tags matched to the game's languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../TestGame.h"
#include "engine/Catalogue.h"
#include "engine/Language.h"
#include "engine/TextMetrics.h"
#include "game/config/Languages.h"

using namespace zel;

namespace {

// The check is an EXPECT because ASSERT needs a function returning void. After a failed load the
// caller still gets a Language, and the failure names the code and the loader's error.
Language Built(const std::string& code) {
    Catalogue c;
    std::string error;
    EXPECT_TRUE(c.Load(zel::testing::BuiltCatalogue(code), error)) << code << ": " << error;
    return Language(code, std::move(c));
}

}  // namespace

TEST(LanguageTest, PluralsFollowEachCatalogueRule) {
    const struct {
        const char* code;
        unsigned long n;
        const char* shown;
    } cases[] = {
        {"en", 1, "Last 1 game"},           {"en", 5, "Last 5 games"},
        {"fr", 1, "Dernière partie (1)"},   {"fr", 2, "2 dernières parties"},
        {"ru", 1, "1 последняя игра"},      {"ru", 3, "3 последние игры"},
        {"ru", 5, "5 последних игр"},       {"ru", 21, "21 последняя игра"},
        {"ru", 12, "12 последних игр"},     {"pl", 1, "Ostatnia gra (1)"},
        {"pl", 4, "Ostatnie 4 gry"},        {"pl", 5, "Ostatnie 5 gier"},
        {"pl", 22, "Ostatnie 22 gry"},      {"pl", 12, "Ostatnie 12 gier"},
        {"ja", 1, "直近1ゲーム"},           {"ja", 10, "直近10ゲーム"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.n));
        const Language l = std::string(c.code) == "en" ? Language() : Built(c.code);
        const std::string shown = FillIn(l.TrPlural("Last %d game, the newest on the right", "Last %d games, the newest on the right", c.n), std::to_string(c.n));
        // A search with rfind from position 0 matches only at the very start, so just the part
        // with the number and its noun is checked, not the rest of the sentence.
        EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << shown;
    }
}

// Spanish and Polish leave four digits whole, so 1234 stays while 12345 and 123456 are grouped.
// French uses a narrow no-break space, Russian and Polish a plain no-break space, so a number does
// not split across lines.
TEST(LanguageTest, NumbersAreGroupedTheLanguagesWay) {
    const struct {
        const char* code;
        long long n;
        const char* shown;
    } cases[] = {
        {"en", 999, "999"},          {"en", 1234, "1,234"},          {"en", 1234567, "1,234,567"},
        {"de", 1234, "1.234"},       {"de", 98765432, "98.765.432"}, {"fr", 12345, "12\u202f345"},
        {"ru", 1234, "1\u00a0234"},  {"es", 1234, "1234"},           {"es", 12345, "12.345"},
        {"pl", 1234, "1234"},        {"pl", 123456, "123\u00a0456"}, {"ja", 1234567, "1,234,567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Language l = std::string(c.code) == "en" ? Language() : Built(c.code);
        EXPECT_EQ(l.Number(c.n), c.shown);
    }
    // Digits inside a text are grouped as well; what is not a digit stays.
    EXPECT_EQ(Built("de").GroupDigits("+12000 x3"), "+12.000 x3");
    // The 0000 in the colour code is a run of four digits; grouped, it would become 0,000 and
    // break the tag.
    EXPECT_EQ(Language().GroupDigits("<color=#ff0000>12000</color>"), "<color=#ff0000>12,000</color>");
}

TEST(LanguageTest, EveryMessageHasItsTranslationAndPlaceholdersSurvive) {
    const Language de = Built("de");
    EXPECT_EQ(de.Tr("Play"), "Spielen");
    EXPECT_EQ(FillIn(de.Tr("Language: %s"), "Deutsch"), "Sprache: Deutsch");
    // The translation decides where the sign goes: German puts a no-break space before it, Turkish
    // puts the sign first.
    EXPECT_EQ(FillIn(de.Tr("%d%%"), "45"), "45\u00a0%");
    EXPECT_EQ(de.Tr("a text no catalogue has"), "a text no catalogue has");
    EXPECT_EQ(FillIn(Built("tr").Tr("%d%%"), "45"), "%45");
}

TEST(LanguageTest, PseudoStretchesEveryTextByFortyPercentWithAccents) {
    const Language pseudo(Language::kPseudo, Catalogue());
    const std::u32string shown = DecodeUtf8(pseudo.Tr("Play again"));
    // Ten characters and 40 percent of ten more. The text is decoded first because the accented
    // letters take two bytes each in UTF-8.
    EXPECT_EQ(shown.size(), 10u + 4u);
    EXPECT_EQ(shown.substr(0, 10), U"Þĺàý àĝàîñ");
    // Markup and placeholders are left to work.
    EXPECT_EQ(pseudo.Tr("<b>%d</b>").substr(0, 9), "<b>%d</b>");
    EXPECT_NE(FillIn(pseudo.Tr("Last %d games"), "5").find("Ĺàšţ 5 ĝàɱéš"), std::string::npos);
}

TEST(LanguageTest, DamagedCataloguesAreRefusedAndLeaveEnglish) {
    const std::string good = zel::testing::BuiltCatalogue("de");
    ASSERT_GT(good.size(), 100u);
    std::string lyingTable = good;
    lyingTable[12] = '\xff', lyingTable[13] = '\xff';  // the originals' table far outside the file
    std::string badRule = good;
    const std::size_t at = badRule.find("plural=");
    ASSERT_NE(at, std::string::npos);
    // Six characters replace six, so the file keeps its length and its offsets stay true: only the
    // rule is damaged. The seven skipped are "plural=" itself, which the search cannot mistake for
    // "nplurals=".
    badRule.replace(at + 7, 6, "n ! 1)");
    for (const std::string& bytes : {std::string(), std::string("not a catalogue"), good.substr(0, 40), lyingTable, badRule}) {
        Catalogue c;
        std::string error;
        EXPECT_FALSE(c.Load(bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.Find("", "Play"), nullptr);
    }
}

// Operators bind as in C: 1 + 2 * 3 - 4 / 2 is 1 + 6 - 2 = 5. For 111, n%10 is 1 but n%100 is 11,
// so the condition fails and the form is 1.
TEST(LanguageTest, PluralRulesEvaluateAsC) {
    const struct {
        const char* rule;
        unsigned long n, expected;
    } cases[] = {{"n != 1", 1, 0},       {"n != 1", 0, 1},          {"n > 1", 1, 0},
                 {"(n==1) ? 0 : 2", 7, 2}, {"n%10==1 && n%100!=11 ? 0 : 1", 111, 1},
                 {"1 + 2 * 3 - 4 / 2", 0, 5}, {"!(n < 3) || n == 0", 0, 1}, {"n >= 2 && n <= 4", 4, 1}};
    for (const auto& c : cases) {
        // No row expects 99, so a rule reported as evaluated without its result being written
        // would fail the check below.
        unsigned long v = 99;
        EXPECT_TRUE(EvaluatePlural(c.rule, c.n, v)) << c.rule;
        EXPECT_EQ(v, c.expected) << c.rule << " for " << c.n;
    }
    unsigned long v = 0;
    // A modulo by zero is well formed but must be refused like the broken rules, since computing
    // it is undefined in C++.
    for (const char* bad : {"", "n +", "(n", "n % 0", "n ? 1", "x"}) EXPECT_FALSE(EvaluatePlural(bad, 3, v)) << bad;
}

TEST(LanguageTest, DeviceLanguageTagsMeanTheGamesLanguages) {
    const struct {
        const char* tag;
        const char* game;
    } cases[] = {{"de_AT.UTF-8", "de"}, {"pt-BR", "pt_BR"}, {"pt_PT", "pt_BR"}, {"zh-TW", "zh_CN"},
                 {"zh-Hans-CN", "zh_CN"}, {"ja", "ja"}, {"EN-gb", "en"}, {"sr@latin", ""}, {"nl", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(MatchLanguage(c.tag), c.game) << c.tag;
    // Tags are taken in order: nl has no match and is passed over, then fr_CA falls back to fr
    // before de counts. With no match at all, English is picked.
    EXPECT_EQ(PickLanguage({"nl_NL", "fr_CA", "de"}), "fr");
    EXPECT_EQ(PickLanguage({"nl"}), "en");

    // The desktop asks as GNU gettext reads it: LANGUAGE's list first, then the first of
    // LC_ALL, LC_MESSAGES and LANG that is set; the C locale asks for nothing.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::string> saved;
    // The byte 1 marks a variable that was unset, which keeps it apart from one set to an empty
    // text when the old values are put back.
    for (const char* n : names) saved.push_back(std::getenv(n) ? std::getenv(n) : "\x01");
    auto set = [&](const char* language, const char* all, const char* messages, const char* lang) {
        const char* values[] = {language, all, messages, lang};
        for (int k = 0; k < 4; ++k) values[k] ? setenv(names[k], values[k], 1) : unsetenv(names[k]);
    };
    set("ja:en", nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(DesktopLanguages(), (std::vector<std::string>{"ja", "en", "de_DE.UTF-8"}));
    set(nullptr, "C", "ru_RU.UTF-8", "de_DE.UTF-8");
    // LC_ALL is the first one set and it is C, so the list is empty even though LC_MESSAGES and
    // LANG name languages.
    EXPECT_EQ(DesktopLanguages(), std::vector<std::string>{});
    set(nullptr, nullptr, "ru_RU.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(PickLanguage(DesktopLanguages()), "ru");
    // The environment belongs to the whole process, so later tests would see the changes. The
    // checks above are EXPECTs, so a failed one still lets this line run.
    for (int k = 0; k < 4; ++k) saved[k] == "\x01" ? unsetenv(names[k]) : setenv(names[k], saved[k].c_str(), 1);
}

TEST(LanguageTest, EveryCharacterIsDrawnByAFontOrAsOneBox) {
    EXPECT_EQ(FontFor(U'A'), GlyphFont::Game);
    EXPECT_EQ(FontFor(U'Ж'), GlyphFont::Game);
    EXPECT_EQ(FontFor(U'あ'), GlyphFont::Cjk);
    EXPECT_EQ(FontFor(U'한'), GlyphFont::Cjk);
    EXPECT_EQ(FontFor(U'中'), GlyphFont::Cjk);
    EXPECT_EQ(WithMissingGlyphsBoxed("Ana 𝔑 ᚠ"), "Ana \u25A1 \u25A1");  // no font has Fraktur or runes
    EXPECT_EQ(WithMissingGlyphsBoxed("さくら"), "さくら");
    // Ideographs are an em wide; a Latin word is measured with DejaVu's own widths.
    EXPECT_FLOAT_EQ(LineEms(U"中文", false), 2.0f);
    EXPECT_LT(LineEms(U"iii", true), LineEms(U"WWW", true));
}
