// The game's palette, pictures and sound clips by name, as the scene builders use them.
#include "scene/GameArt.h"

#include <stdexcept>

namespace zel {

// Owns the game's sprites and clips in maps keyed by name and hands out raw pointers to them. The
// constructor fills everything in a fixed order: palette, marks, interface pictures, high-contrast
// twins, then clips, because marks and twins attach to sprites that must already exist. After
// that, callers only look things up, and an unknown name throws. Adding a name twice would destroy
// the first sprite and leave earlier pointers to it dangling, so every name must be unique.
const Sprite* GameArt::Add(const std::string& name, const std::string& art, Color c) {
    auto s = std::make_unique<Sprite>(Sprite{name, art, c});
    const Sprite* raw = s.get();
    sprites_[name] = std::move(s);
    return raw;
}

GameArt::GameArt(const std::string& assetDir) : assetDir_(assetDir) {
    const Color palette[8] = {Color::Rgb(235, 72, 72),  Color::Rgb(98, 201, 84),  Color::Rgb(66, 133, 244),
                              Color::Rgb(250, 204, 45), Color::Rgb(160, 95, 230), Color::Rgb(255, 150, 40),
                              Color::Rgb(255, 110, 190), Color::Rgb(40, 200, 170)};
    for (int i = 0; i < 8; ++i) palette_[i] = Add(kPaletteNames[i], "block", palette[i]);
    // Colour marks: a dark symbol of its own on each palette colour.
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        Mutable(kPaletteNames[i]).mark = Add(std::string("mark") + n, "mark_" + n, Color::Rgb(16, 18, 30, 215));
    }
    // Board and interface pictures. `art` keys are what the renderer knows how to draw.
    Add("cell", "cell", Color::Rgb(44, 52, 92));
    Add("preview", "glow", Color{1, 1, 1, 0.55f});
    Add("flash", "cell", Color::Rgb(255, 255, 255));  // a cleared cell's flash
    Add("panel", "panel", Color::Rgb(36, 42, 78));  // opaque: nothing behind a panel shows through it
    Add("shade", "flat", Color{0, 0, 0, 0.55f});
    Add("homeBackdrop", "flat", Color::Rgb(20, 24, 46));
    Add("notice", "button", Color::Rgb(20, 24, 44, 235));
    Add("board", "panel", Color::Rgb(30, 36, 68));
    Add("button", "button", Color::Rgb(66, 133, 244));
    Add("buttonGreen", "button", Color::Rgb(88, 190, 90));
    Add("buttonOrange", "button", Color::Rgb(255, 150, 40));
    Add("buttonGrey", "button", Color::Rgb(110, 118, 150));
    Add("tab", "button", Color::Rgb(70, 80, 130));
    Add("tabChosen", "button", Color::Rgb(236, 150, 20));  // amber: white labels stay readable
    Add("adBadge", "button", Color::Rgb(236, 150, 20));  // the house ads' badge, under a dark label
    Add("field", "field", Color::Rgb(245, 245, 250));
    Add("focusRing", "ring", Color::Rgb(255, 236, 90));
    Add("heart", "heart", Color::Rgb(255, 80, 110));
    Add("hand", "hand", Color::Rgb(255, 230, 200));
    Add("trophy", "trophy", Color::Rgb(250, 204, 45));
    Add("spinner", "spinner", Color::Rgb(255, 255, 255));
    Add("row", "flat", Color::Rgb(48, 56, 100));
    Add("bar", "flat", Color::Rgb(66, 133, 244));
    Add("barMilestone", "flat", Color::Rgb(250, 204, 45));
    Add("iconGear", "icon_gear", Color::Rgb(255, 255, 255));
    Add("iconPause", "icon_pause", Color::Rgb(255, 255, 255));
    Add("iconMusicOn", "icon_music_on", Color::Rgb(255, 255, 255));
    Add("iconMusicOff", "icon_music_off", Color::Rgb(255, 255, 255));
    Add("iconSoundOn", "icon_sound_on", Color::Rgb(255, 255, 255));
    Add("iconSoundOff", "icon_sound_off", Color::Rgb(255, 255, 255));
    Add("iconHome", "icon_home", Color::Rgb(255, 255, 255));
    Add("iconReplay", "icon_replay", Color::Rgb(255, 255, 255));
    Add("iconRank", "icon_rank", Color::Rgb(255, 255, 255));
    Add("iconStar", "icon_star", Color::Rgb(255, 255, 255));
    Add("iconPlay", "icon_play", Color::Rgb(255, 255, 255));
    Add("iconClose", "icon_close", Color::Rgb(255, 255, 255));
    Add("crown", "icon_crown", Color::Rgb(250, 204, 45));
    Add("logo", "logo", Color::Rgb(255, 255, 255));

    // The high-contrast look: black board and wells with bright rims, panels with a bright
    // rim around a near-black face (10, 10, 11) that stands out of the shade, outlined
    // blocks, and buttons dark enough for their white labels (at least 4.5:1).
    Twin("cell", "cell_hc", Color::Rgb(255, 255, 255));
    Twin("board", "panel", Color::Rgb(0, 0, 0));
    Twin("panel", "panel_hc", Color::Rgb(235, 235, 245));
    Twin("shade", "flat", Color{0, 0, 0, 0.8f});
    Twin("button", "button", Color::Rgb(20, 70, 170));
    Twin("buttonGreen", "button", Color::Rgb(16, 110, 40));
    Twin("buttonOrange", "button", Color::Rgb(160, 72, 0));
    Twin("buttonGrey", "button", Color::Rgb(62, 66, 90));
    Twin("tab", "button", Color::Rgb(40, 46, 80));
    Twin("tabChosen", "button", Color::Rgb(130, 92, 0));
    Twin("adBadge", "button", Color::Rgb(250, 204, 45));  // its label is dark: the badge gets brighter
    for (const char* name : kPaletteNames) Twin(name, "block_hc", Get(name)->color);
    Add("previewFrame", "preview_frame_hc", Color::Rgb(255, 255, 255));  // over a held piece's landing place

    const char* clips[] = {"backGround", "lose",   "no_space", "back",   "score",  "whoosh", "revive", "put",
                           "cheer2",     "cheer3", "cheer4",   "cheer5", "cheer6"};
    for (const char* c : clips) {
        auto clip = std::make_unique<AudioClip>(AudioClip{c, assetDir + "/sounds/" + c + ".ogg", false});
        clips_[c] = std::move(clip);
    }
    clips_["backGround"]->stream = true;
    for (int k = 1; k <= 15; ++k) {
        const std::string n = "combo" + std::to_string(k);
        clips_[n] = std::make_unique<AudioClip>(AudioClip{n, assetDir + "/sounds/" + n + ".ogg", false});
    }
}

// The writable counterpart of Get, kept private so that users of the class see only const sprites.
// It is used while building, to link marks and twins.
Sprite& GameArt::Mutable(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) throw std::logic_error("GameArt: no picture named \"" + name + "\"");
    return *it->second;
}

// The suffix gives the twin its own map entry, "cell#contrast" for "cell", so it does not replace
// the base picture. The base must already have been added. Adding to the map does not move
// existing sprites, so pointers handed out earlier stay valid.
void GameArt::Twin(const std::string& name, const std::string& art, Color c) {
    Mutable(name).highContrast = Add(name + "#contrast", art, c);
}

// Uses find because indexing the map with an unknown name would insert an empty entry, and is not
// allowed in a const method.
const Sprite* GameArt::Get(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) throw std::logic_error("GameArt: no picture named \"" + name + "\" (add it in GameArt.cpp)");
    return it->second.get();
}

// Compares addresses, not names or colours. A palette colour's high-contrast twin is a separate
// sprite and gives -1, as does null.
int GameArt::PaletteIndex(const Sprite* s) const {
    for (int i = 0; i < 8; ++i)
        if (palette_[i] == s) return i;
    return -1;
}

// The clip stays owned by this object, so the pointer must not be deleted or kept beyond its life.
// Names are case-sensitive, as in "backGround".
const AudioClip* GameArt::Clip(const std::string& name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) throw std::logic_error("GameArt: no clip named \"" + name + "\"");
    return it->second.get();
}

}  // namespace zel
