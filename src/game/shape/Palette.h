// The eight colour pictures a tray or board gets from the scene, and the list that
// indexes them in palette order: 0 red, 1 green, ..., 7 jade.
#pragma once

#include <vector>

#include "engine/ui.h"

namespace zel {

struct PaletteColours {
    const Sprite* red = nullptr;
    const Sprite* green = nullptr;
    const Sprite* blue = nullptr;
    const Sprite* yellow = nullptr;
    const Sprite* purple = nullptr;
    const Sprite* orange = nullptr;
    const Sprite* pink = nullptr;
    const Sprite* jade = nullptr;

    // Empties `list`, makes room for 8 and adds the colours in palette order.
    void FillSpriteList(std::vector<const Sprite*>& list) const {
        list.clear();
        list.reserve(8);
        for (const Sprite* s : {red, green, blue, yellow, purple, orange, pink, jade}) list.push_back(s);
    }
};

}  // namespace zel
