// The device's key-value preference store: integers and strings by key, written to disk
// when asked ("save now" or "save soon"). What the player earned lives here, so a damaged
// or unreadable store file is never silently replaced (see FilePreferenceStore).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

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
    // Called by the scene every frame with its clock; does the write SaveSoon asked for
    // once it is due.
    void Tick(double now);
    static constexpr double kSaveSoonSeconds = 3;

    // A reader above the store found a value it cannot use (the key and why). The store
    // logs it and keeps a copy of the file as it was, so nothing is lost by overwriting it.
    virtual void ReportDamaged(const std::string& key, const std::string& reason);
    // Called after a failed save with its short reason ("No space left on device"), e.g.
    // to tell the player; the log has the whole story.
    std::function<void(const std::string& reason)> onSaveFailed;

    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

protected:
    // Puts the values on disk; a memory store has nothing to do. Answers the short reason
    // of a failure, empty on success.
    virtual std::string Write() { return {}; }
    std::map<std::string, Value> values_;

private:
    bool saveWanted_ = false;
    double now_ = 0;
    double lastSave_ = -1e9;
};

// The base store keeps its values in memory only, which is all tests need.
using MemoryPreferenceStore = PreferenceStore;

// Keeps the store as one JSON file.
// - Writes go to a temporary file that is flushed to the disk and renamed over the store,
//   and the folder is flushed too: a crash or power cut leaves the old or the new store.
// - A file that does not read back (truncated, not JSON, invalid UTF-8, a value that is
//   not a 32-bit integer or a string) is moved aside to `<path>.damaged-<time>` and the
//   members that did read back keep their values.
// - A file that exists but cannot be read (permissions, I/O error) is never written
//   over during this run: every save fails with that reason.
// - Two copies of the game on one data folder merge at each save, under a lock: keys this
//   copy did not change take what the other wrote, and the higher "HighScore" wins.
class FilePreferenceStore : public PreferenceStore {
public:
    FilePreferenceStore(std::string path, Log* log);
    ~FilePreferenceStore() override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void ReportDamaged(const std::string& key, const std::string& reason) override;
    const std::string& path() const { return path_; }
    bool dirty() const { return dirty_; }

private:
    std::string Write() override;
    void Load();
    std::string MoveAside(bool copy);
    void Touch(const std::string& key);

    std::string path_;
    Log* log_;
    bool dirty_ = false;             // changes not yet on disk; written when the store closes
    std::string unreadable_;         // why the existing file could not be read; empty when it could
    std::string keptAside_;          // the copy of a damaged file made this run
    std::set<std::string> touched_;  // keys changed by this copy since its last write
};

// Reads the text of a store file the way FilePreferenceStore does: the members that read
// back, and the reasons for the ones (or the rest of the file) that did not.
struct StoreText {
    std::map<std::string, PreferenceStore::Value> values;
    std::vector<std::string> problems;
};
StoreText ReadStoreText(const std::string& text);

}  // namespace zel
