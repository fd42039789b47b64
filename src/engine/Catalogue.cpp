// Reads msgfmt's .mo files and evaluates their plural rules.
#include "engine/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace zel {
namespace {

// Loads a compiled catalogue from a byte string into a sorted list of key and translation, then
// answers lookups by binary search. Load checks each table and string against the file's length
// before reading it, and tries the plural rule once before keeping it. The rule stays as text:
// PluralIndex has PluralParser evaluate it afresh for every number, and FindPlural uses the index
// to pick one of the forms stored together in a translation. Word answers 0 beyond the end, so a
// file too short for its magic number is refused.
std::uint32_t Word(const std::string& b, std::size_t at, bool swap) {
    if (at + 4 > b.size()) return 0;
    auto u = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k])); };
    return swap ? (u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3)) : (u(3) << 24 | u(2) << 16 | u(1) << 8 | u(0));
}

// The C subset plural rules use: ?:, ||, &&, == != < > <= >=, + -, * / %, !, parentheses,
// n and decimal numbers; binary operators by precedence climbing.
struct PluralParser {
    const std::string& s;
    std::size_t i = 0;
    unsigned long n;
    // Once false it stays false. Parsing carries on after an error, so a value means nothing until
    // EvaluatePlural has looked at this flag.
    bool ok = true;

    void Skip() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool Eat(char c) {
        Skip();
        if (i < s.size() && s[i] == c) return ++i, true;
        return false;
    }
    unsigned long Ternary() {
        // Both arms are parsed whatever the condition says, because the position must move past
        // them. Recursing for the last arm makes chains such as a ? 0 : b ? 1 : 2 group to the
        // right.
        const unsigned long c = Binary(1);
        if (!Eat('?')) return c;
        const unsigned long a = Ternary();
        if (!Eat(':')) ok = false;
        const unsigned long b = Ternary();
        return c ? a : b;
    }
    // Reads operators that bind at least as tightly as `least`. For "n%10==1" with n = 21, % takes
    // 10 as its right side and leaves 1, then == compares that with 1 and gives 1.
    unsigned long Binary(int least) {
        // Two-character operators must stand before their one-character beginnings, or "<=" would
        // be taken as "<" with a stray "=" after it.
        static const struct {
            const char* op;
            int precedence;
        } ops[] = {{"||", 1}, {"&&", 2}, {"==", 3}, {"!=", 3}, {"<=", 4}, {">=", 4}, {"<", 4}, {">", 4},
                   {"+", 5},  {"-", 5},  {"*", 6},  {"/", 6},  {"%", 6}};
        unsigned long v = Unary();
        for (;;) {
            Skip();
            const char* op = nullptr;
            int precedence = 0;
            for (const auto& o : ops)
                if (s.compare(i, std::strlen(o.op), o.op) == 0) {
                    op = o.op, precedence = o.precedence;
                    break;
                }
            // A looser operator is left unread for the calling level, whose loop picks it up.
            if (!op || precedence < least) return v;
            i += std::strlen(op);
            // One level higher for the right side makes equal operators group to the left: 7-2-1
            // is (7-2)-1.
            const unsigned long r = Binary(precedence + 1);
            // A one-character operator has its terminating zero as second character, hence the
            // bare multiples of 256 below.
            switch (op[0] * 256 + op[1]) {
                case '|' * 256 + '|': v = v || r; break;
                case '&' * 256 + '&': v = v && r; break;
                case '=' * 256 + '=': v = v == r; break;
                case '!' * 256 + '=': v = v != r; break;
                case '<' * 256 + '=': v = v <= r; break;
                case '>' * 256 + '=': v = v >= r; break;
                case '<' * 256: v = v < r; break;
                case '>' * 256: v = v > r; break;
                case '+' * 256: v += r; break;
                case '-' * 256: v -= r; break;
                case '*' * 256: v *= r; break;
                default:  // / and %
                    if (r == 0) return ok = false, 0;
                    v = op[0] == '/' ? v / r : v % r;
            }
        }
    }
    unsigned long Unary() {
        if (Eat('!')) return !Unary();
        if (Eat('(')) {
            const unsigned long v = Ternary();
            if (!Eat(')')) ok = false;
            return v;
        }
        Skip();
        if (i < s.size() && s[i] == 'n') return ++i, n;
        if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            unsigned long v = 0;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) v = v * 10 + (s[i++] - '0');
            return v;
        }
        ok = false;
        return 0;
    }
};

// \x04 separates context from text, so the same English text can carry different translations. An
// empty context gives the bare msgid.
std::string Key(const std::string& context, const std::string& msgid) {
    return context.empty() ? msgid : context + '\x04' + msgid;
}

}  // namespace

bool EvaluatePlural(const std::string& expression, unsigned long n, unsigned long& out) {
    PluralParser p{expression, 0, n};
    out = p.Ternary();
    p.Skip();
    // The whole text must be used up: "n 1" parses its n but leaves the 1 and is refused.
    return p.ok && p.i == expression.size();
}

bool Catalogue::Load(const std::string& b, std::string& error) {
    // Reset before anything can fail, so that no message of an earlier catalogue outlives a failed
    // load.
    messages_.clear();
    plural_ = "n != 1";
    nplurals_ = 2;
    const std::uint32_t magic = Word(b, 0, false);
    // The magic number is read as little-endian; finding its bytes reversed means the file is
    // big-endian, and every later Word must swap.
    const bool swap = magic == 0xde120495u;
    if (magic != 0x950412deu && !swap) return error = "not a compiled gettext catalogue", false;
    const std::uint32_t count = Word(b, 8, swap), originals = Word(b, 12, swap), translations = Word(b, 16, swap);
    // A table entry takes 8 bytes. Dividing the room left avoids an overflow in count * 8, and the
    // offsets are compared first so the subtractions cannot wrap. With 1000 bytes and a table at
    // 28, at most 121 entries pass.
    if (originals > b.size() || translations > b.size() || count > (b.size() - originals) / 8 ||
        count > (b.size() - translations) / 8)
        return error = "the catalogue's tables are cut short", false;
    auto text = [&](std::uint32_t table, std::uint32_t k, std::string& out) {
        const std::uint32_t len = Word(b, table + 8 * k, swap), at = Word(b, table + 8 * k + 4, swap);
        if (at > b.size() || len > b.size() - at) return false;
        // Copied by length, not up to a zero byte, since plural messages hold \0 between their
        // forms.
        out.assign(b, at, len);
        return true;
    };
    for (std::uint32_t k = 0; k < count; ++k) {
        std::string id, tr;
        if (!text(originals, k, id) || !text(translations, k, tr)) {
            messages_.clear();
            return error = "message " + std::to_string(k) + " lies outside the file", false;
        }
        if (id.empty()) {  // the header
            const std::size_t p = tr.find("Plural-Forms:");
            if (p != std::string::npos) {
                const std::string line = tr.substr(p, tr.find('\n', p) - p);
                // When "nplurals=" is missing, npos + 1 wraps to 0 and the search starts at the
                // beginning of the line.
                const std::size_t np = line.find("nplurals="), pl = line.find("plural=", np + 1);
                // The "0" in front lets stoul read an empty count as 0 instead of throwing; "3"
                // becomes "03", still decimal 3.
                if (np != std::string::npos) nplurals_ = std::stoul("0" + line.substr(np + 9, line.find(';', np) - np - 9));
                if (pl != std::string::npos) {
                    std::string expr = line.substr(pl + 7);
                    while (!expr.empty() && (expr.back() == ';' || std::isspace(static_cast<unsigned char>(expr.back()))))
                        expr.pop_back();
                    unsigned long probe = 0;
                    // A trial with n = 1 exposes bad syntax at load time, since the parser reads
                    // the same text for any n.
                    if (!EvaluatePlural(expr, 1, probe)) {
                        messages_.clear();
                        return error = "its plural rule does not read: " + expr, false;
                    }
                    plural_ = expr;
                }
            }
            continue;
        }
        const std::size_t z = id.find('\0');  // msgid \0 msgid_plural
        if (z != std::string::npos) id.resize(z);
        messages_.emplace_back(std::move(id), std::move(tr));
    }
    // Forms needs this order for its binary search, and cutting the plural part off the ids can
    // change how they sort.
    std::sort(messages_.begin(), messages_.end());
    return true;
}

const std::string* Catalogue::Forms(const std::string& key) const {
    auto it = std::lower_bound(messages_.begin(), messages_.end(), key,
                               [](const std::pair<std::string, std::string>& m, const std::string& k) { return m.first < k; });
    // An empty translation counts as missing, which lets the caller fall back to the English text.
    return it != messages_.end() && it->first == key && !it->second.empty() ? &it->second : nullptr;
}

// The pointer leads into messages_ and is good only until the next Load.
const std::string* Catalogue::Find(const std::string& context, const std::string& msgid) const {
    const std::string* forms = Forms(Key(context, msgid));
    return forms && (*forms)[0] != '\0' && forms->find('\0') == std::string::npos ? forms : nullptr;
}

unsigned long Catalogue::PluralIndex(unsigned long n) const {
    unsigned long k = 0;
    // A rule can still fail for some n by dividing by zero, or name a form beyond nplurals_;
    // English's choice then stands in.
    if (!EvaluatePlural(plural_, n, k) || k >= nplurals_) k = n == 1 ? 0 : 1;
    return k;
}

std::string Catalogue::FindPlural(const std::string& context, const std::string& msgid, unsigned long n) const {
    const std::string* forms = Forms(Key(context, msgid));
    if (!forms) return {};
    std::size_t at = 0;
    // Steps over one \0 for each form skipped: in "a\0b\0c", index 2 ends at offset 4, the c. Too
    // few forms leave npos, and the answer is empty.
    for (unsigned long k = PluralIndex(n); k > 0 && at != std::string::npos; --k) {
        at = forms->find('\0', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    return forms->substr(at, forms->find('\0', at) - at);
}

}  // namespace zel
