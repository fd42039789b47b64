// The pictures a renderer keeps uploaded, by name and painted size, with the rules every
// renderer shares: which kept size stands in for another, and when idle pictures go. The
// renderer owns what a picture holds (its textures, its canvases) and frees it when told.
//
// A frame: NextFrame(), then Find/Add for what it draws (which marks them drawn in this
// frame), then Evict(free) once it is drawn.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace zel {

template <class Picture>
class UploadCache {
public:
    using Key = std::pair<std::string, int>;  // name and painted size in pixels

    // A game's screens show a few hundred pictures; past this many kept, the ones no frame
    // has drawn for kIdleFrames (ten seconds at 60 frames a second) go. A picture drawn
    // now and then (a pop-up's) is kept while the cache is small, so it is not painted again.
    static constexpr std::size_t kKeep = 400;
    static constexpr std::uint64_t kIdleFrames = 600;

    UploadCache() = default;
    UploadCache(const UploadCache&) = delete;
    UploadCache& operator=(const UploadCache&) = delete;

    void NextFrame() { ++frame_; }
    // Frames begun so far (the first frame is 1).
    std::uint64_t frame() const { return frame_; }
    std::size_t size() const { return entries_.size(); }
    bool Has(const Key& key) const { return entries_.count(key) > 0; }
    // Whether any size of `name` is kept.
    bool HasName(const std::string& name) const {
        auto it = entries_.lower_bound({name, 0});
        return it != entries_.end() && it->first.first == name;
    }

    // The picture kept at `key`, marked drawn in this frame; null when there is none.
    Picture* Find(const Key& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        Mark(it->second);
        return &it->second.picture;
    }
    // Keeps `picture` at `key` (in place of one kept there), marked drawn in this frame.
    Picture& Add(const Key& key, Picture picture) {
        Entry& e = entries_[key];
        e.picture = std::move(picture);
        e.used = frame_;
        e.frames = 1;
        return e.picture;
    }

    // The kept size of `name` nearest to `size` that can stand in for it: the smallest at
    // least as big (shrinking keeps it sharp), else the biggest smaller one; 0 when none.
    int NearestSize(const std::string& name, int size) const {
        int best = 0;
        for (auto it = entries_.lower_bound({name, 0}); it != entries_.end() && it->first.first == name; ++it) {
            const int s = it->first.second;
            if (!best || (best < size && s > best) || (s >= size && s < best)) best = s;
        }
        return best;
    }
    // How many frames drew the picture at `key` (0 when none is kept).
    std::uint64_t FramesDrawn(const Key& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? 0 : it->second.frames;
    }

    // Calls visit(key, picture, framesDrawn) for each kept picture, in key order.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& [key, e] : entries_) visit(key, e.picture, e.frames);
    }
    // Lets go of the pictures `drop(picture)` picks, after free(picture).
    template <class Drop, class Free>
    void EraseIf(Drop drop, Free free) {
        EraseEntries([&](const Entry& e) { return drop(e.picture); }, free);
    }
    // After a frame is drawn: when more than kKeep are kept, the ones idle for more than
    // kIdleFrames go (free(picture) first).
    template <class Free>
    void Evict(Free free) {
        if (entries_.size() <= kKeep) return;
        EraseEntries([this](const Entry& e) { return e.used + kIdleFrames < frame_; }, free);
    }
    // Lets go of everything (free(picture) for each).
    template <class Free>
    void Clear(Free free) {
        for (auto& [key, e] : entries_) free(e.picture);
        entries_.clear();
    }

private:
    struct Entry {
        Picture picture{};
        std::uint64_t used = 0;    // the last frame that drew it
        std::uint64_t frames = 0;  // frames that drew it
    };
    // Lets go of the entries `drop(entry)` picks, after free(picture).
    template <class Drop, class Free>
    void EraseEntries(Drop drop, Free& free) {
        for (auto it = entries_.begin(); it != entries_.end();)
            if (drop(it->second)) {
                free(it->second.picture);
                it = entries_.erase(it);
            } else {
                ++it;
            }
    }
    void Mark(Entry& e) {
        if (e.used != frame_) ++e.frames;
        e.used = frame_;
    }

    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace zel
