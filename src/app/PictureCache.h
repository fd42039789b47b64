// The pictures of the first screen, kept in the data folder between launches: the window's
// first frame takes them from the file instead of painting them, which the player waited for.
// The file belongs to one build of the program (the pictures are drawn by its code), so a
// new build paints afresh and writes it again.
//
// File format (`pictures.cache`, host byte order, written whole to a temporary name and
// renamed over the old one): the line "zellora pictures 1\n"; the build's identity (u32
// length, bytes); the number of pictures (u32); per picture its art key (u32 length,
// bytes), the size asked for, width, height (i32 each), fit (u8), corner (i32) and
// width x height pixels (u32 each); then a 64-bit check of everything before it. A file
// that does not read back whole is left unused and written anew.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/picture.h"

namespace zel {

class Log;

class PictureCache final : public PicturePainter {
public:
    // Pictures come from `painter` (which outlives the cache); `path` is the file, `build`
    // the identity of the program that paints (ProgramBuild()).
    PictureCache(const PicturePainter& painter, std::string path, std::string build, Log* log);

    bool FindSpec(const std::string& art, ArtSpec& out) const override { return painter_.FindSpec(art, out); }
    // From the file when it holds the picture, else painted. May run on several threads.
    ArtImage Paint(const std::string& art, int pixels) const override;
    bool Kept(const std::string& art, int pixels) const override;
    // Called once the first frame is on screen: writes the pictures it asked for, unless
    // the file holds just those already. Later pictures are painted and not kept.
    void Keep();

    // The identity of this program's code: its GNU build ID, else its file's size and time.
    static std::string ProgramBuild();

private:
    using Key = std::pair<std::string, int>;
    bool Load();
    bool Save() const;

    const PicturePainter& painter_;
    std::string path_, build_;
    Log* log_;
    mutable std::mutex mutex_;
    std::map<Key, ArtImage> loaded_;          // what the file held
    mutable std::set<Key> taken_;             // of those, what the first frame asked for
    mutable std::map<Key, ArtImage> painted_;  // what it asked for that the file lacked
    bool kept_ = false;
};

}  // namespace zel
