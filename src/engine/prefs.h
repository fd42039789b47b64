// The device's key-value preference store: integers and strings by key, written to disk
// when asked ("save now" or "save soon"). What the player earned lives here, so a damaged
// or unreadable store file is never silently replaced (the disk store is in
// platform/disk/FilePreferenceStore.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace zel {

class Log;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const;
    virtual int GetInt(const std::string& key, int fallback = 0) const;
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const;
    virtual void SetInt(const std::string& key, int value);
    virtual void SetString(const std::string& key, const std::string& value);
    virtual void DeleteKey(const std::string& key);
    bool HoldsInt(const std::string& key) const;

    // Save now: writes the store at once. False when the write failed; the changes stay
    // pending and the next save tries again.
    bool Save();
    // Save soon: asks for a write within a few seconds. Requests close together share one
    // write, and writes asked for this way are at least kSaveSoonSeconds apart.
    void SaveSoon() { saveWanted_ = true; }
    bool saveWanted() const { return saveWanted_; }
    // Writes handed to a writer on another thread that have not come back yet: how they
    // went (a failure's notice, the other copy's values) is taken in at a frame's Tick.
    virtual bool writing() const { return false; }
    // Called by the scene every frame with its clock; does the write SaveSoon asked for
    // once it is due.
    void Tick(double now);

    using Value = std::variant<int, std::string>;
    // How a key is merged when two copies of the game keep one store: the value to keep,
    // from `base` (what this copy last read or wrote; null when it had none), `mine` (its
    // value now) and `disk` (what the other copy left there). Keys without one keep this
    // copy's value when it changed it, and the other's otherwise. The game says which keys
    // merge how (the best score, the statistics); a store on disk applies it.
    using Merge = std::function<Value(const Value* base, const Value& mine, const Value& disk)>;
    void SetMerge(const std::string& key, Merge merge) { merges_[key] = std::move(merge); }
    static constexpr double kSaveSoonSeconds = 3;

    // A reader above the store found a value it cannot use (the key and why). The store
    // logs it and keeps a copy of the file as it was, so nothing is lost by overwriting it.
    virtual void ReportDamaged(const std::string& key, const std::string& reason);
    // Called after a failed save with its short reason ("No space left on device"), e.g.
    // to tell the player; the log has the whole story.
    std::function<void(const std::string& reason)> onSaveFailed;

    const std::map<std::string, Value>& values() const { return values_; }

protected:
    // Puts the values on disk; a memory store has nothing to do. Answers the short reason
    // of a failure, empty on success.
    virtual std::string Write() { return {}; }
    // Called by Tick before the due save (a store on disk takes its writer's news here).
    virtual void OnTick(double) {}
    std::map<std::string, Value> values_;
    std::map<std::string, Merge> merges_;

private:
    bool saveWanted_ = false;
    double now_ = 0;
    double lastSave_ = -1e9;
};

// The base store keeps its values in memory only, which is all tests need.
using MemoryPreferenceStore = PreferenceStore;

}  // namespace zel
