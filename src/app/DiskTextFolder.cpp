// Replays folder on disk: atomic whole-file writes, listing and removal of plain names.
#include "app/DiskTextFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log.h"

namespace zel {

namespace fs = std::filesystem;

// Turns a plain name into a path inside the folder, or an empty string when the name is refused;
// the other methods that take a name treat that empty path as failure or as nothing to do. The
// leading-dot test also refuses "..".
std::string DiskTextFolder::PathOf(const std::string& name) const {
    // Only plain names: a name with a folder in it never leaves the replays folder.
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return {};
    return (fs::path(folder_) / name).string();
}

bool DiskTextFolder::Write(const std::string& name, const std::string& text) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The temporary file sits beside its target, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (log_) log_->Error("replays: cannot write " + tmp);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Flushing hands the stdio buffer to the system before fsync forces it to disk. Each call
    // stands left of `&& ok`, so it runs even after an earlier failure and the file is still
    // closed.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool DiskTextFolder::Append(const std::string& name, const std::string& text) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // The folder is made only when the first open finds it missing, so ordinary additions skip
    // that work.
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        if (log_) log_->Error("replays: cannot add to " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = true;
    // One write may take only part of the text: if 60 of 100 bytes go, the next pass sends the
    // other 40. An interrupted call is retried; another error, or a write of nothing, ends the
    // loop as a failure.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else ok = n < 0 && errno == EINTR;
    }
    ok = fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok && log_) log_->Error("replays: could not add to " + path + ": " + std::strerror(errno));
    return ok;
}

std::vector<std::string> DiskTextFolder::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Leftover ".txt.tmp" files fail the ending test, and the length test drops a bare ".txt".
        if (it->is_regular_file(ec) && name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void DiskTextFolder::Remove(const std::string& name) {
    const std::string path = PathOf(name);
    std::error_code ec;
    // The error code keeps a failed removal from throwing; a file already gone is no error.
    if (!path.empty()) fs::remove(path, ec);
}

std::string DiskTextFolder::Read(const std::string& name) const {
    const std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    // A refused name, an unreadable file and an empty file all give the same empty string.
    if (path.empty() || !in) return {};
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace zel
