// The game's pictures and sound clips by name. Pictures are drawn by the renderer from
// their `art` key and tinted; clips are files in assets/sounds.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/services.h"
#include "engine/ui.h"

namespace zel {

// Palette order used everywhere a colour index appears (trays, tutorial, scripts).
inline constexpr const char* kPaletteNames[8] = {"red", "green", "blue", "yellow", "purple", "orange", "pink", "jade"};

class GameArt {
public:
    explicit GameArt(const std::string& assetDir);
    // A picture by name (see GameArt.cpp for the list); an unknown name is a programming error.
    const Sprite* Get(const std::string& name) const;
    const Sprite* Palette(int index) const { return palette_[index]; }
    int PaletteIndex(const Sprite* s) const;  // -1 when not a palette colour
    const AudioClip* Clip(const std::string& name) const;
    const std::string& assetDir() const { return assetDir_; }

private:
    const Sprite* Add(const std::string& name, const std::string& art, Color c);
    Sprite& Mutable(const std::string& name);
    // Gives picture `name` its high-contrast twin.
    void Twin(const std::string& name, const std::string& art, Color c);
    std::string assetDir_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    const Sprite* palette_[8] = {};
};

}  // namespace zel
