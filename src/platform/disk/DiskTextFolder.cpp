// Replays folder on disk: atomic whole-file writes, forced additions, listing and removal
// of plain names, and the lock that tells a running game's moves file from one a crash
// left behind.
#include "platform/disk/DiskTextFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"
#include "platform/disk/DiskFiles.h"

namespace zel {

namespace fs = std::filesystem;

// What the writer's jobs share: the folder and the files this copy is adding to, each
// held open with a shared lock so another copy never takes it for a left-over.
struct DiskTextFolder::Files {
    std::string folder;
    std::map<std::string, int> held;  // path -> descriptor
    ~Files() {
        for (auto& [path, fd] : held) ::close(fd);
    }
    void Release(const std::string& path) {
        auto it = held.find(path);
        if (it == held.end()) return;
        ::close(it->second);
        held.erase(it);
    }
};

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

DiskTextFolder::DiskTextFolder(std::string folder, Log* log, DiskWriter* writer)
    : folder_(std::move(folder)), log_(log), files_(std::make_shared<Files>()) {
    files_->folder = folder_;
    if (!writer) ownWriter_ = std::make_unique<SameThreadWriter>();
    writer_ = writer ? writer : ownWriter_.get();
}

// A shared writer writes what waits when it goes; the jobs hold what they need.
DiskTextFolder::~DiskTextFolder() {
    if (ownWriter_) ownWriter_->Flush(3);
}

std::string DiskTextFolder::PathOf(const std::string& name) const {
    // Only plain names: a name with a folder in it never leaves the replays folder.
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return {};
    return (fs::path(folder_) / name).string();
}

void DiskTextFolder::Post(const std::string& path, std::function<std::string()> work, bool mustFollow) {
    DiskWriter::Job job;
    job.what = path;
    job.work = std::move(work);
    job.mustFollow = mustFollow;
    Log* log = log_;
    job.failed = [log, path](const std::string& why) {
        if (log) log->Error("replays: could not write " + path + ": " + why + "; trying again");
    };
    writer_->Post(std::move(job));
}

bool DiskTextFolder::Write(const std::string& name, const std::string& text) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    auto files = files_;
    const bool moves = EndsWith(name, ".moves");
    Post(path, [files, path, text, moves]() -> std::string {
        std::error_code ec;
        fs::create_directories(files->folder, ec);
        if (!moves) return disk::ReplaceWhole(path, text);
        // A moves file is made under its lock and stays open for the additions to come.
        int fd = -1;
        disk::Replacement how;
        how.keptOpen = &fd;
        const std::string why = disk::ReplaceWhole(path, text, how);
        if (fd >= 0) {
            files->Release(path);
            files->held[path] = fd;
        }
        return why;
    });
    return true;
}

bool DiskTextFolder::Append(const std::string& name, const std::string& text) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    auto files = files_;
    auto size = std::make_shared<off_t>(-1);  // the file's length before this addition
    Post(path, [files, path, text, size]() -> std::string {
        int fd;
        auto held = files->held.find(path);
        if (held != files->held.end()) {
            fd = held->second;
        } else {
            // Never made here: a file without its header would be no moves file at all.
            fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0) return disk::SystemReason(errno);
            flock(fd, LOCK_SH | LOCK_NB);
            files->held[path] = fd;
        }
        struct stat st {};
        if (*size < 0) {
            if (fstat(fd, &st) != 0) return disk::SystemReason(errno);
            *size = st.st_size;
        } else if (ftruncate(fd, *size) != 0) {
            return disk::SystemReason(errno);  // a try that failed half-way is cut back first
        }
        if (!disk::WriteAll(fd, text) || fdatasync(fd) != 0) {
            const int err = errno;
            if (ftruncate(fd, *size) == 0) fdatasync(fd);
            return disk::SystemReason(err);
        }
        return {};
    });
    return true;
}

std::vector<std::string> DiskTextFolder::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.size() > 4 && EndsWith(name, ".txt")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void DiskTextFolder::Remove(const std::string& name) {
    const std::string path = PathOf(name);
    if (path.empty()) return;
    auto files = files_;
    Post(path, [files, path]() -> std::string {
        files->Release(path);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return disk::SystemReason(errno);
        return disk::SyncFolderOf(path);
    }, true);
}

std::string DiskTextFolder::NameForNew(const std::string& name) const {
    const auto dot = name.rfind('.');
    const std::string tag = "-" + std::to_string(static_cast<long>(::getpid()));
    return dot == std::string::npos ? name + tag : name.substr(0, dot) + tag + name.substr(dot);
}

void DiskTextFolder::RemoveLeftOver(const std::string& suffix, const std::vector<std::string>& keep) {
    auto files = files_;
    Post(folder_, [files, suffix, keep]() -> std::string {
        std::error_code ec;
        bool removed = false;
        for (fs::directory_iterator it(files->folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::string path = it->path().string();
            if (!EndsWith(name, suffix) || std::find(keep.begin(), keep.end(), name) != keep.end() ||
                files->held.count(path))
                continue;
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            // A copy of the game still adding to it holds its lock.
            if (flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) removed = true;
            ::close(fd);
        }
        if (removed) disk::SyncFolderOf(files->folder + "/x");
        return {};
    }, true);
}

std::string DiskTextFolder::Read(const std::string& name) const {
    const std::string path = PathOf(name);
    if (path.empty()) return {};
    std::string text;
    bool missing = false;
    if (const std::string why = disk::ReadRegular(path, kMaxBytes, text, &missing); !why.empty()) {
        if (!missing && log_) log_->Error("replays: cannot read " + path + ": " + why);
        return {};
    }
    return text;
}

}  // namespace zel
