// A folder of small text files in the player's data (the game keeps its replays in one).
// Names are plain file names without folders. The base folder keeps its files in memory,
// which is all tests and the browser need; the desktop and headless programs keep them on
// disk (platform/disk/DiskTextFolder.h), where Write, Append and Remove go through the
// data writer (engine/writer.h): they are done in the order asked, after every store save
// asked before them, and a failed one is tried again until the disk takes it.
#pragma once

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs.h"

namespace zel {

class TextFolder {
public:
    virtual ~TextFolder() = default;
    // Replaces the file `name` with `text` as a whole; answers false when it could not
    // (or, on disk, could not be asked for: a name that is not plain).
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
    // A name for a new file made from `name` that no other copy of the game on the same
    // folder can pick at the same time (on disk: the process's number goes in before the
    // suffix).
    virtual std::string NameForNew(const std::string& name) const { return name; }
    // Removes the files ending in `suffix` that are not in `keep` and that no running copy
    // of the game is still adding to (left by a crash).
    virtual void RemoveLeftOver(const std::string& suffix, const std::vector<std::string>& keep) {
        for (auto it = files_.begin(); it != files_.end();) {
            const std::string& n = it->first;
            const bool ours = n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
            bool kept = false;
            for (const std::string& k : keep) kept |= k == n;
            it = ours && !kept ? files_.erase(it) : std::next(it);
        }
    }
    // The file's text; empty when it is not there.
    virtual std::string Read(const std::string& name) const {
        auto it = files_.find(name);
        return it == files_.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> files_;
};

using MemoryTextFolder = TextFolder;

// Reads a whole file the game was given (settings, shape catalogue, a replay, fonts and
// sounds are checked the same way). Answers the reason it is refused, empty on success:
// one that can't be read, one that is not a regular file (a folder, a pipe, a device such
// as /dev/zero, which would block or never end) or one larger than `maxBytes`.
std::string ReadInputFile(const std::string& path, std::size_t maxBytes, std::string& text);
// The same checks without reading (for files a library opens itself).
std::string CheckInputFile(const std::string& path, std::size_t maxBytes);

// A folder kept inside the preference store, one value per file under `prefix` + name, each
// change saved at once: where there is no disk (the page), a few small files live here.
class PrefsTextFolder : public TextFolder {
public:
    PrefsTextFolder(PreferenceStore& prefs, std::string prefix) : prefs_(prefs), prefix_(std::move(prefix)) {}
    bool Write(const std::string& name, const std::string& text) override {
        prefs_.SetString(prefix_ + name, text);
        return prefs_.Save();
    }
    bool Append(const std::string& name, const std::string& text) override {
        return Write(name, Read(name) + text);
    }
    std::vector<std::string> List() const override {
        std::vector<std::string> names;
        for (const auto& [key, value] : prefs_.values())
            if (key.compare(0, prefix_.size(), prefix_) == 0) names.push_back(key.substr(prefix_.size()));
        return names;
    }
    void Remove(const std::string& name) override {
        prefs_.DeleteKey(prefix_ + name);
        prefs_.Save();
    }
    std::string Read(const std::string& name) const override { return prefs_.GetString(prefix_ + name); }
    void RemoveLeftOver(const std::string& suffix, const std::vector<std::string>& keep) override {
        for (const std::string& n : List()) {
            const bool ours = n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
            bool kept = false;
            for (const std::string& k : keep) kept |= k == n;
            if (ours && !kept) Remove(n);
        }
    }

private:
    PreferenceStore& prefs_;
    std::string prefix_;
};

}  // namespace zel
