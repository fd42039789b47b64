// The player's replays folder on disk: each file written whole to a temporary name and
// renamed over the old one, so a crash never leaves half a replay. A file added to line by
// line (a game's moves) is forced to disk after each addition; a crash can leave only its
// last line cut short.
#pragma once

#include <string>

#include "engine/files.h"

namespace zel {

class Log;

class DiskTextFolder : public TextFolder {
public:
    // Makes the folder when the first file is written.
    DiskTextFolder(std::string folder, Log* log) : folder_(std::move(folder)), log_(log) {}
    bool Write(const std::string& name, const std::string& text) override;
    bool Append(const std::string& name, const std::string& text) override;
    std::vector<std::string> List() const override;
    void Remove(const std::string& name) override;
    std::string Read(const std::string& name) const override;

private:
    std::string PathOf(const std::string& name) const;
    std::string folder_;
    Log* log_;
};

}  // namespace zel
