// A language's messages: a GNU gettext catalogue compiled by msgfmt (.mo), looked up by
// the English text, with the plural rule the catalogue itself states.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zel {

class Catalogue {
public:
    Catalogue() = default;
    // Reads a compiled catalogue; `error` says what is wrong when it answers false (the
    // catalogue is then empty and every text stays English).
    bool Load(const std::string& moBytes, std::string& error);
    bool empty() const { return messages_.empty(); }

    // The translation, or nullptr when the catalogue has none (or has it as a plural
    // message only). `context` may be empty.
    const std::string* Find(const std::string& context, const std::string& msgid) const;
    // The form for `n` of a plural message, or empty when the catalogue has none.
    std::string FindPlural(const std::string& context, const std::string& msgid, unsigned long n) const;
    // Which plural form `n` takes, by the catalogue's "Plural-Forms" rule (English's when
    // it states none).
    unsigned long PluralIndex(unsigned long n) const;

private:
    // Sorted by key (context \x04 msgid, or the msgid); the forms of a plural message are
    // separated by \0, as in the file.
    std::vector<std::pair<std::string, std::string>> messages_;
    const std::string* Forms(const std::string& key) const;
    std::string plural_ = "n != 1";
    unsigned long nplurals_ = 2;
};

// Evaluates a gettext plural expression (C syntax over n) for `n`; false when it does not parse.
bool EvaluatePlural(const std::string& expression, unsigned long n, unsigned long& out);

}  // namespace zel
