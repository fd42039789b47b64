// Names of the keys the game reacts to, as SDL spells them.
#include "engine/input.h"

namespace zel {

namespace {
// Translates between keys and their names through one table that both functions search, so a key
// added there works in both directions.
struct KeyNameEntry {
    Key key;
    const char* name;
};
constexpr KeyNameEntry kKeyNames[] = {
    {Key::Num1, "1"},     {Key::Num2, "2"},   {Key::Num3, "3"},         {Key::Tab, "Tab"},
    {Key::Left, "Left"},  {Key::Right, "Right"}, {Key::Up, "Up"},       {Key::Down, "Down"},
    {Key::Return, "Return"}, {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::P, "P"}, {Key::R, "R"}, {Key::B, "B"},
};
}  // namespace

// The match is exact and case-sensitive: "tab" fails, and on failure `out` keeps its old value.
bool KeyFromName(const std::string& name, Key& out) {
    for (const auto& e : kKeyNames) {
        if (name == e.name) {
            out = e.key;
            return true;
        }
    }
    return false;
}

const char* KeyName(Key key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "?";
}

}  // namespace zel
