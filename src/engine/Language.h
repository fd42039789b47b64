// The language the game speaks: its catalogue, its way of writing numbers, and the texts a
// player reads looked up through it. The scene holds one; labels marked `translate` and
// `number` (ui.h) are shown through it, and components that build a text ask it directly.
// English is the texts as written in the code; "pseudo" stretches every text by 40 % and
// puts accents on it, to show which labels would not fit a longer language.
#pragma once

#include <string>

#include "engine/Catalogue.h"

// Marks a text for xgettext (tools and po/README.md) without translating it where it is
// written: the label that shows it, or the code that reads it, looks it up.
#define N_(text) text
// The same, for a text whose meaning the context `ctx` says (a pgettext message).
#define NC_(ctx, text) text

namespace zel {

class Language {
public:
    static constexpr const char* kPseudo = "pseudo";

    // English, the texts as written.
    Language() = default;
    // The language `code` with its catalogue; "pseudo" needs none.
    Language(std::string code, Catalogue catalogue);

    const std::string& code() const { return code_; }
    // Goes up each time the language changes, so a text built from it can be built again.
    unsigned version() const { return version_; }
    void Switch(Language&& other);

    std::string Tr(const std::string& msgid) const;
    std::string TrContext(const std::string& context, const std::string& msgid) const;
    // The form of a plural message for `n`; "%d" in it (or "%s") is not filled here.
    std::string TrPlural(const std::string& msgid, const std::string& plural, unsigned long n) const;
    // A text with its runs of digits grouped the language's way (1,234 / 1.234 / 1 234);
    // other characters are left as they are.
    std::string GroupDigits(const std::string& text) const;
    std::string Number(long long n) const { return GroupDigits(std::to_string(n)); }

private:
    std::string Pseudo(const std::string& text) const;

    std::string code_ = "en";
    Catalogue catalogue_;
    unsigned version_ = 0;
    std::string separator_ = ",";
    std::size_t groupFrom_ = 4;  // the fewest digits that are grouped
};

// Fills the first "%d" (or "%s") of a translated text with `value`; "%%" is a "%".
std::string FillIn(const std::string& text, const std::string& value);

}  // namespace zel
