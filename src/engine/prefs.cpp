// The preference store: values in memory, the save-now / save-soon schedule, and the file
// backend that keeps the player's best score and settings through crashes, power cuts,
// damaged files and a second copy of the game on the same folder.
#include "engine/prefs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace zel {

// ---- the store in memory ----------------------------------------------------------------

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

bool PreferenceStore::HoldsInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }
void PreferenceStore::ReportDamaged(const std::string&, const std::string&) {}

bool PreferenceStore::Save() {
    saveWanted_ = false;
    lastSave_ = now_;
    const std::string failure = Write();
    if (failure.empty()) return true;
    if (onSaveFailed) onSaveFailed(failure);
    return false;
}

void PreferenceStore::Tick(double now) {
    now_ = now;
    if (saveWanted_ && now - lastSave_ >= kSaveSoonSeconds) Save();
}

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

std::string SystemReason(int err) { return std::strerror(err); }

}  // namespace

StoreText ReadStoreText(const std::string& text) {
    StoreText out;
    MemberReader reader;
    Json::sax_parse(text, &reader);
    if (!reader.error.empty()) out.problems.push_back(reader.error);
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

// Reads a whole file. Answers false with errno's reason when it exists but can't be read;
// `missing` tells a first run (no file) from that.
bool ReadFile(const std::string& path, std::string& text, bool& missing, std::string& reason) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        reason = SystemReason(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        reason = SystemReason(EISDIR);
        return false;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = SystemReason(errno);
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TimeStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string ToText(const std::map<std::string, PreferenceStore::Value>& values) {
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
#if !defined(__EMSCRIPTEN__)
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0)
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
#else
        (void)path;
#endif
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path, Log* log) : path_(std::move(path)), log_(log) { Load(); }

FilePreferenceStore::~FilePreferenceStore() {
    // Like a phone's store, values not yet forced to disk are written when the app quits;
    // whoever listened for failures may be gone by now, and the log says it anyway.
    onSaveFailed = nullptr;
    if (dirty_) Save();
}

void FilePreferenceStore::Touch(const std::string& key) {
    touched_.insert(key);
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
    std::string text, reason;
    bool missing = false;
    if (!ReadFile(path_, text, missing, reason)) {
        if (missing) return;  // first run: an empty store
        unreadable_ = reason;
        if (log_)
            log_->Error("preferences: cannot read " + path_ + ": " + reason +
                        "; it is left as it is and nothing is saved this run");
        return;
    }
    StoreText read = ReadStoreText(text);
    values_ = std::move(read.values);
    if (read.problems.empty()) return;
    std::string why;
    for (auto& p : read.problems) why += (why.empty() ? "" : "; ") + p;
    const std::string aside = MoveAside(false);
    if (aside.empty()) return;  // MoveAside said why; the file stays and is not written over
    std::string kept;
    for (auto& [k, v] : values_) kept += (kept.empty() ? "" : ", ") + k;
    if (log_)
        log_->Error("preferences: " + path_ + " is damaged (" + why + "); moved to " + aside + "; kept " +
                    (kept.empty() ? "nothing" : kept));
    // What did read back is on disk again at once, so the next start is not a first run.
    dirty_ = true;
    for (auto& [k, v] : values_) touched_.insert(k);
    Save();
}

// Moves (or copies) the store file to `<path>.damaged-<time>`; answers the new name, or
// empty when that failed, in which case the file is not written over this run.
std::string FilePreferenceStore::MoveAside(bool copy) {
    std::string aside = path_ + ".damaged-" + TimeStamp();
    struct stat st {};
    for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n) aside = path_ + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
    bool ok;
    if (copy) {
        std::string text, reason;
        bool missing = false;
        ok = ReadFile(path_, text, missing, reason);
        if (!ok && missing) return {};  // nothing on disk to keep
        const int fd = ok ? ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644) : -1;
        ok = fd >= 0 && WriteAll(fd, text) && fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    } else {
        ok = std::rename(path_.c_str(), aside.c_str()) == 0;
    }
    if (!ok) {
        unreadable_ = "the damaged file could not be kept aside (" + SystemReason(errno) + ")";
        if (log_) log_->Error("preferences: " + path_ + " is damaged and " + unreadable_ + "; it is not written over");
        return {};
    }
    keptAside_ = aside;
    return aside;
}

void FilePreferenceStore::ReportDamaged(const std::string& key, const std::string& reason) {
    std::string where;
    if (keptAside_.empty() && unreadable_.empty()) {
        const std::string aside = MoveAside(true);
        if (!aside.empty()) where = "; a copy of the store is kept as " + aside;
    } else if (!keptAside_.empty()) {
        where = "; the store as it was is kept as " + keptAside_;
    }
    if (log_) log_->Error("preferences: " + Quoted(key) + " in " + path_ + " " + reason + where);
}

std::string FilePreferenceStore::Write() {
    if (!dirty_) return {};
    if (!unreadable_.empty()) {
        if (log_) log_->Error("preferences: not saved: " + path_ + " could not be read at start (" + unreadable_ + ")");
        return "the store could not be read at start";
    }
    SaveLock lock(path_);
    // Another copy of the game may have written since: keep what it wrote for the keys
    // this copy left alone, and the higher best score.
    std::string diskText, reason;
    bool missing = false, diskSound = false;
    if (ReadFile(path_, diskText, missing, reason)) {
        StoreText disk = ReadStoreText(diskText);
        diskSound = disk.problems.empty();
        if (diskSound) {
            auto merged = disk.values;
            for (auto& key : touched_) {
                auto mine = values_.find(key);
                if (mine == values_.end()) merged.erase(key);
                else merged[key] = mine->second;
            }
            auto ours = values_.find("HighScore");
            auto theirs = disk.values.find("HighScore");
            if (ours != values_.end() && theirs != disk.values.end()) {
                const int* a = std::get_if<int>(&ours->second);
                const int* b = std::get_if<int>(&theirs->second);
                if (a && b) merged["HighScore"] = std::max(*a, *b);
            }
            values_ = std::move(merged);
        }
    }
    const std::string text = ToText(values_);
    // The file says this already (the settings saved again at start as they were read):
    // it stays as it is, and the game does not wait for the disk.
    if (diskSound && text == diskText) {
        dirty_ = false;
        touched_.clear();
        return {};
    }
    const std::string tmp = path_ + ".tmp";
    int err = 0;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
    } else {
        if (!WriteAll(fd, text) || fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && !err) err = errno;
        if (!err && std::rename(tmp.c_str(), path_.c_str()) != 0) err = errno;
        if (err) ::unlink(tmp.c_str());
    }
    if (err) {
        if (log_) log_->Error("preferences: could not save " + path_ + ": " + SystemReason(err) + "; the next save tries again");
        return SystemReason(err);
    }
    // The rename is durable only once the folder itself is on disk.
    const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    dirty_ = false;
    touched_.clear();
    return {};
}

}  // namespace zel
