// The desktop's preference store: one JSON file in the player's data folder, written
// through the data writer (engine/writer.h) so a save never holds up a frame and comes
// after every write asked for before it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/writer.h"

namespace zel {

class Log;

// Keeps the store as one JSON file.
// - Writes go to a temporary file that is flushed to the disk and renamed over the store,
//   and the folder is flushed too: a crash or power cut leaves the old or the new store.
// - A save that fails is tried again by the writer until the disk takes it; each failed
//   try calls onSaveFailed. A newer save takes the place of one still waiting.
// - A file that does not read back (truncated, not JSON, invalid UTF-8, a value that is
//   not a 32-bit integer or a string) is moved aside to `<path>.damaged-<time>` and the
//   members that did read back keep their values.
// - A file that exists but cannot be read (permissions, I/O error, not a regular file,
//   larger than kMaxBytes) is never written over during this run: every save fails with
//   that reason.
// - Two copies of the game on one data folder merge at each save, under a lock: keys
//   with a merge (SetMerge) merge by it, other keys this copy did not change take what
//   the other wrote.
class FilePreferenceStore : public PreferenceStore {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // Without a writer the store writes at once, on the caller's thread.
    FilePreferenceStore(std::string path, Log* log, DiskWriter* writer = nullptr);
    ~FilePreferenceStore() override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void ReportDamaged(const std::string& key, const std::string& reason) override;
    const std::string& path() const { return path_; }
    // Changes not yet handed to the writer.
    bool dirty() const { return dirty_; }
    DiskWriter& writer() { return *writer_; }
    bool writing() const override { return writer_->waiting() > 0; }

private:
    struct Saving;
    struct Sent;
    std::string Write() override;
    void OnTick(double now) override;
    void Load();
    std::string MoveAside(bool copy);
    void Touch(const std::string& key);
    void Saved(const Saving& s);

    std::string path_;
    Log* log_;
    std::unique_ptr<DiskWriter> ownWriter_;
    DiskWriter* writer_;
    bool dirty_ = false;
    std::string unreadable_;  // why the existing file could not be read; empty when it could
    std::string keptAside_;   // the copy of a damaged file made this run
    // Keys changed by this copy and not yet known to be on disk, with the number of the
    // change that last touched them.
    std::map<std::string, unsigned long long> touched_;
    unsigned long long changes_ = 0;
    std::map<std::string, Value> base_;  // the store as this copy last read or wrote it
    unsigned long long posted_ = 0, frame_ = 0;
    std::shared_ptr<Sent> sent_;
    bool posting_ = false;
    std::string failedWhilePosting_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// Reads the text of a store file the way FilePreferenceStore does: the members that read
// back, and the reasons for the ones (or the rest of the file) that did not. A number is
// kept once the separator after it was read, even when the file is damaged after it.
struct StoreText {
    std::map<std::string, PreferenceStore::Value> values;
    std::vector<std::string> problems;
};
StoreText ReadStoreText(const std::string& text);

}  // namespace zel
