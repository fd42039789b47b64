// Reading and forcing the player's files: the checks every read makes first, and the
// write-flush-rename-flush order every whole-file write keeps.
#include "platform/disk/DiskFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::disk {

std::string SystemReason(int err) { return std::strerror(err); }

// The bytes gather in a local string and reach `text` only after a clean end of file, so a failed
// read leaves the caller's text as it was.
std::string ReadRegular(const std::string& path, std::size_t maxBytes, std::string& text, bool* missing) {
    if (missing) *missing = false;
    // O_NONBLOCK: a pipe in the file's place must not hold the game until someone writes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        return SystemReason(errno);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        // Kept before close, which may set errno itself and hide the real reason.
        const int err = errno;
        ::close(fd);
        return SystemReason(err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return SystemReason(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    // A file of exactly maxBytes passes; one byte more is refused before anything is read.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge;
    }
    std::string out;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return SystemReason(err);
        }
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            return tooLarge;
        }
    }
    ::close(fd);
    text = std::move(out);
    return {};
}

// One write may take only part of the text, so the loop goes on from what was taken: if 4 of 10
// bytes went, the next call starts at byte 4 and asks for 6. An empty text succeeds without a
// write.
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

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".", so the answer can always
// be opened as a folder.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SyncFolderOf(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return SystemReason(errno);
    const int rc = fsync(dir);
    const int err = errno;
    ::close(dir);
    // Some file systems cannot force a folder; the rename itself is done.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) return SystemReason(err);
    return {};
}

std::string ReplaceWhole(const std::string& path, const std::string& text, const Replacement& how) {
    // Set first, so every early return below leaves the caller with no descriptor.
    if (how.keptOpen) *how.keptOpen = -1;
    const std::string tmp = path + how.tempSuffix;
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (how.keptOpen ? O_APPEND : 0);
    const int fd = ::open(tmp.c_str(), flags, 0644);
    if (fd < 0) return SystemReason(errno);
    int err = 0;
    // The order matters: lock, write, force. The first step that fails skips the rest, so errno is
    // still its own. The lock belongs to the open file, not its name, so it holds through the
    // rename.
    if ((how.keptOpen && flock(fd, LOCK_SH | LOCK_NB) != 0) || !WriteAll(fd, text) || (how.durable && fsync(fd) != 0)) err = errno;
    if (!how.keptOpen && ::close(fd) != 0 && !err) err = errno;
    // Reached with an error, the rename is skipped and the old file at `path` stays untouched.
    if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        if (how.keptOpen) ::close(fd);
        ::unlink(tmp.c_str());
        return SystemReason(err);
    }
    // Handed over before the folder is forced: a reason returned from the next line can come with
    // an open descriptor, which the caller must still keep or close.
    if (how.keptOpen) *how.keptOpen = fd;
    return how.durable && how.syncFolder ? SyncFolderOf(path) : std::string();
}

}  // namespace zel::disk
