// A folder of small text files in the player's data (the game keeps its replays in one).
// Names are plain file names without folders. The base folder keeps its files in memory,
// which is all tests and the browser need; the desktop and headless programs keep them on
// disk.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zel {

class TextFolder {
public:
    virtual ~TextFolder() = default;
    // Replaces the file `name` with `text` as a whole; answers false when it could not.
    virtual bool Write(const std::string& name, const std::string& text) {
        files_[name] = text;
        return true;
    }
    // Adds `text` at the end of the file `name`, made when missing; on disk before it
    // answers. False when it could not.
    virtual bool Append(const std::string& name, const std::string& text) {
        files_[name] += text;
        return true;
    }
    // The names of the files present, in name order.
    virtual std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (auto& [name, text] : files_) names.push_back(name);
        return names;
    }
    virtual void Remove(const std::string& name) { files_.erase(name); }
    // The file's text; empty when it is not there.
    virtual std::string Read(const std::string& name) const {
        auto it = files_.find(name);
        return it == files_.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> files_;
};

using MemoryTextFolder = TextFolder;

}  // namespace zel
