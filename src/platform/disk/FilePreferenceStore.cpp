// The desktop's preference store file: reading what survives of a damaged file, the
// merge of two copies of the game under a lock, and the forced write done by the writer.
#include "platform/disk/FilePreferenceStore.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/disk/DiskFiles.h"

namespace zel {

using disk::SystemReason;

// ---- reading a store file ---------------------------------------------------------------

namespace {

using Json = nlohmann::json;

// Collects the top-level members of a JSON object as far as the text reads. A number
// counts only once the separator after it was read, so a number cut short by a torn
// write ("HighScore": 12 of 1234) is never taken for a smaller score; texts and the
// other literals end in a token of their own.
class MemberReader : public nlohmann::json_sax<Json> {
public:
    std::vector<std::pair<std::string, Json>> members;
    std::vector<std::string> nested;  // members whose value is an object or an array
    std::string error;

    bool null() override { return Scalar(nullptr, true); }
    bool boolean(bool v) override { return Scalar(v, true); }
    bool number_integer(number_integer_t v) override { return Scalar(v, false); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v, false); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v, false); }
    bool string(string_t& v) override { return Scalar(v, true); }
    bool binary(binary_t&) override { return Scalar(nullptr, true); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return depth_ == 0 ? NotAnObject() : Open(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) {
            Commit();
            key_ = k;
        }
        return true;
    }
    // The member whose value was read but not yet closed by its separator.
    bool TakePending(std::pair<std::string, Json>& out) {
        if (!hasPending_ || nestedPending_) return false;
        out = std::move(pending_);
        hasPending_ = false;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    bool NotAnObject() {
        error = "not a JSON object";
        return false;
    }
    bool Scalar(Json v, bool complete) {
        if (depth_ == 0) return NotAnObject();
        if (depth_ == 1) {
            pending_ = {key_, std::move(v)};
            hasPending_ = true;
            if (complete) Commit();
        }
        return true;
    }
    bool Open() {
        if (depth_ == 1) {
            pending_ = {key_, Json()};
            hasPending_ = nestedPending_ = true;
        }
        ++depth_;
        return true;
    }
    bool Close() {
        if (--depth_ == 0) Commit();
        return true;
    }
    void Commit() {
        if (!hasPending_) return;
        if (nestedPending_) nested.push_back(pending_.first);
        else members.push_back(std::move(pending_));
        hasPending_ = nestedPending_ = false;
    }
    int depth_ = 0;
    std::string key_;
    std::pair<std::string, Json> pending_;
    bool hasPending_ = false, nestedPending_ = false;
};

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// Whether the text holds `"key": digits` followed by a comma or the object's end.
bool ClosedNumber(const std::string& text, const std::string& key, const std::string& digits) {
    const std::string quoted = Quoted(key);
    auto skipSpace = [&](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
        return at;
    };
    for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        std::size_t p = skipSpace(at + quoted.size());
        if (p >= text.size() || text[p] != ':') continue;
        p = skipSpace(p + 1);
        if (text.compare(p, digits.size(), digits) != 0) continue;
        p = skipSpace(p + digits.size());
        if (p < text.size() && (text[p] == ',' || text[p] == '}')) return true;
    }
    return false;
}

}  // namespace

StoreText ReadStoreText(const std::string& text) {
    StoreText out;
    MemberReader reader;
    Json::sax_parse(text, &reader);
    if (!reader.error.empty()) {
        out.problems.push_back(reader.error);
        // The damage came after a number: it counts when its separator was read.
        std::pair<std::string, Json> last;
        if (reader.TakePending(last) && last.second.is_number_integer() && ClosedNumber(text, last.first, last.second.dump()))
            reader.members.push_back(std::move(last));
    }
    for (auto& [key, v] : reader.members) {
        if (v.is_string()) {
            out.values[key] = v.get<std::string>();
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            const auto n = v.get<std::int64_t>();
            if (n >= INT_MIN && n <= INT_MAX) out.values[key] = static_cast<int>(n);
            else out.problems.push_back(Quoted(key) + " is " + v.dump() + ", outside the 32-bit range");
        } else if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(INT_MAX)) out.values[key] = static_cast<int>(n);
            else out.problems.push_back(Quoted(key) + " is " + v.dump() + ", outside the 32-bit range");
        } else {
            out.problems.push_back(Quoted(key) + " is " + v.dump() + ", not a whole number or a text");
        }
    }
    for (auto& key : reader.nested) out.problems.push_back(Quoted(key) + " is not a whole number or a text");
    return out;
}


// ---- the file store ---------------------------------------------------------------------

namespace {

using Values = std::map<std::string, PreferenceStore::Value>;

std::string TimeStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string ToText(const Values& values) {
    Json doc = Json::object();
    for (auto& [k, v] : values) {
        if (auto* i = std::get_if<int>(&v)) doc[k] = *i;
        else doc[k] = std::get<std::string>(v);
    }
    return doc.dump(1);
}

// Holds the data folder's lock for the length of one save, so two copies never interleave
// their read-merge-write.
class SaveLock {
public:
    explicit SaveLock(const std::string& path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    int fd_ = -1;
};

const PreferenceStore::Value* Find(const Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace

// One save on its way: what this copy had when it asked, and what the disk holds after.
struct FilePreferenceStore::Saving {
    std::string path;
    Values mine, base;
    std::map<std::string, unsigned long long> touched;
    std::map<std::string, Merge> merges;
    unsigned long long upTo = 0;  // the changes this save holds
    unsigned long long seq = 0;   // which save of this store it is
    unsigned long long frame = 0; // the saves whose `mine` grew from the same `base`
    Values written;               // after the merge: the store as it is on disk now
    bool renamed = false;         // `written` is in the file; the folder may not be forced yet
};

// What the writer remembers between saves of one store (touched by the writer only): the
// values the last save that reached the disk sent. A later save asked for before that one
// came back holds them already, so they, not the older base, are what it adds to.
struct FilePreferenceStore::Sent {
    bool any = false;
    unsigned long long frame = 0;
    Values mine;
};

FilePreferenceStore::FilePreferenceStore(std::string path, Log* log, DiskWriter* writer)
    : path_(std::move(path)), log_(log), sent_(std::make_shared<Sent>()) {
    if (!writer) ownWriter_ = std::make_unique<SameThreadWriter>();
    writer_ = writer ? writer : ownWriter_.get();
    Load();
}

FilePreferenceStore::~FilePreferenceStore() {
    // Like a phone's store, values not yet forced to disk are written when the app quits;
    // whoever listened for failures may be gone by now, and the log says it anyway.
    onSaveFailed = nullptr;
    if (dirty_) Save();
    // A writer of its own goes with the store; a shared one writes what waits when it goes.
    if (ownWriter_) ownWriter_->Flush(3);
    alive_.reset();
}

void FilePreferenceStore::Touch(const std::string& key) {
    touched_[key] = ++changes_;
    dirty_ = true;
}
void FilePreferenceStore::SetInt(const std::string& key, int value) {
    PreferenceStore::SetInt(key, value);
    Touch(key);
}
void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    PreferenceStore::SetString(key, value);
    Touch(key);
}
void FilePreferenceStore::DeleteKey(const std::string& key) {
    PreferenceStore::DeleteKey(key);
    Touch(key);
}

void FilePreferenceStore::Load() {
    std::string text;
    bool missing = false;
    if (const std::string reason = disk::ReadRegular(path_, kMaxBytes, text, &missing); !reason.empty()) {
        if (missing) return;  // first run: an empty store
        unreadable_ = reason;
        if (log_)
            log_->Error("preferences: cannot read " + path_ + ": " + reason +
                        "; it is left as it is and nothing is saved this run");
        return;
    }
    StoreText read = ReadStoreText(text);
    values_ = std::move(read.values);
    base_ = values_;
    if (read.problems.empty()) return;
    std::string why;
    for (auto& p : read.problems) why += (why.empty() ? "" : "; ") + p;
    const std::string aside = MoveAside(false);
    if (aside.empty()) return;  // MoveAside said why; the file stays and is not written over
    base_.clear();
    std::string kept;
    for (auto& [k, v] : values_) kept += (kept.empty() ? "" : ", ") + k;
    if (log_)
        log_->Error("preferences: " + path_ + " is damaged (" + why + "); moved to " + aside + "; kept " +
                    (kept.empty() ? "nothing" : kept));
    // What did read back is on disk again at once, so the next start is not a first run.
    for (auto& [k, v] : values_) Touch(k);
    Save();
}

// Moves (or copies) the store file to `<path>.damaged-<time>`; answers the new name, or
// empty when that failed, in which case the file is not written over this run.
std::string FilePreferenceStore::MoveAside(bool copy) {
    std::string aside = path_ + ".damaged-" + TimeStamp();
    struct stat st {};
    for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n) aside = path_ + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
    bool ok;
    std::string reason;
    if (copy) {
        std::string text;
        bool missing = false;
        reason = disk::ReadRegular(path_, kMaxBytes, text, &missing);
        if (!reason.empty() && missing) return {};  // nothing on disk to keep
        ok = reason.empty();
        const int fd = ok ? ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644) : -1;
        ok = fd >= 0 && disk::WriteAll(fd, text) && fsync(fd) == 0;
        if (!ok && reason.empty()) reason = SystemReason(errno);
        if (fd >= 0) ::close(fd);
    } else {
        ok = std::rename(path_.c_str(), aside.c_str()) == 0;
        if (!ok) reason = SystemReason(errno);
        else disk::SyncFolderOf(path_);
    }
    if (!ok) {
        unreadable_ = "the damaged file could not be kept aside (" + reason + ")";
        if (log_) log_->Error("preferences: " + path_ + " is damaged and " + unreadable_ + "; it is not written over");
        return {};
    }
    keptAside_ = aside;
    return aside;
}

void FilePreferenceStore::ReportDamaged(const std::string& key, const std::string& reason) {
    std::string where;
    if (keptAside_.empty() && unreadable_.empty()) {
        // What is on the disk now, not a save still waiting for the writer.
        writer_->Flush(1);
        const std::string aside = MoveAside(true);
        if (!aside.empty()) where = "; a copy of the store is kept as " + aside;
    } else if (!keptAside_.empty()) {
        where = "; the store as it was is kept as " + keptAside_;
    }
    if (log_) log_->Error("preferences: " + Quoted(key) + " in " + path_ + " " + reason + where);
}

void FilePreferenceStore::OnTick(double now) { writer_->Tick(now); }

std::string FilePreferenceStore::Write() {
    // Nothing new, but an earlier save may still wait for the disk: asked again, it is
    // tried again now.
    if (!dirty_ && writer_->waiting() == 0) return {};
    if (!unreadable_.empty()) {
        if (log_) log_->Error("preferences: not saved: " + path_ + " could not be read at start (" + unreadable_ + ")");
        return "the store could not be read at start";
    }
    auto s = std::make_shared<Saving>();
    s->path = path_;
    s->mine = values_;
    s->base = base_;
    s->touched = touched_;
    s->merges = merges_;
    s->upTo = changes_;
    s->seq = ++posted_;
    s->frame = frame_;
    dirty_ = false;

    DiskWriter::Job job;
    job.what = path_;
    job.replaces = "store " + path_;
    job.work = [s, sent = sent_]() -> std::string {
        // Tried again after the rename was done: only the folder is left to force (merging
        // again would add this copy's games a second time).
        if (s->renamed) return disk::SyncFolderOf(s->path);
        SaveLock lock(s->path);
        // Another copy of the game may have written since: merge what it wrote.
        std::string diskText;
        Values merged = s->mine;
        bool diskSound = false;
        if (disk::ReadRegular(s->path, kMaxBytes, diskText).empty()) {
            StoreText disk = ReadStoreText(diskText);
            diskSound = disk.problems.empty();
            if (diskSound) {
                merged = disk.values;
                for (auto& [key, seq] : s->touched) {
                    const Value* mine = Find(s->mine, key);
                    if (mine) merged[key] = *mine;
                    else merged.erase(key);
                }
                const Values& base = sent->any && sent->frame == s->frame ? sent->mine : s->base;
                for (auto& [key, merge] : s->merges) {
                    const Value* mine = Find(s->mine, key);
                    const Value* theirs = Find(disk.values, key);
                    if (mine && theirs) merged[key] = merge(Find(base, key), *mine, *theirs);
                }
            }
        }
        const std::string text = ToText(merged);
        // The file says this already (the settings saved again at start as they were read):
        // it stays as it is, and nothing waits for the disk.
        if (diskSound && text == diskText) {
            s->written = std::move(merged);
            s->renamed = true;
            *sent = {true, s->frame, s->mine};
            return {};
        }
        disk::Replacement how;
        how.syncFolder = false;
        if (std::string why = disk::ReplaceWhole(s->path, text, how); !why.empty()) return why;
        s->written = std::move(merged);
        s->renamed = true;
        *sent = {true, s->frame, s->mine};
        return disk::SyncFolderOf(s->path);
    };
    std::weak_ptr<char> alive = alive_;
    job.done = [this, alive, s] {
        if (!alive.expired()) Saved(*s);
    };
    job.failed = [this, alive](const std::string& why) {
        if (alive.expired()) return;
        if (log_) log_->Error("preferences: could not save " + path_ + ": " + why + "; trying again");
        if (posting_) failedWhilePosting_ = why;
        else if (onSaveFailed) onSaveFailed(why);
    };
    posting_ = true;
    failedWhilePosting_.clear();
    writer_->Post(std::move(job));
    posting_ = false;
    return std::exchange(failedWhilePosting_, {});
}

void FilePreferenceStore::Saved(const Saving& s) {
    for (auto it = touched_.begin(); it != touched_.end();) it = it->second <= s.upTo ? touched_.erase(it) : std::next(it);
    // A later save is on its way, grown from the same values: what is on disk is taken in
    // when the last one comes back.
    if (s.seq != posted_) return;
    // The disk holds `written`. Keys changed since this save was asked for keep this
    // copy's value (merged again onto what is on disk where they have a merge); the
    // others take what is on disk.
    Values now;
    for (auto& [key, v] : s.written) now[key] = v;
    for (auto& [key, seq] : touched_) {
        if (seq <= s.upTo) continue;
        const Value* mine = Find(values_, key);
        if (!mine) {
            now.erase(key);
            continue;
        }
        auto merge = merges_.find(key);
        const Value* disk = Find(s.written, key);
        const Value* asked = Find(s.mine, key);
        now[key] = merge != merges_.end() && disk && asked ? merge->second(asked, *mine, *disk) : *mine;
    }
    values_ = std::move(now);
    base_ = s.written;
    ++frame_;
}

}  // namespace zel
