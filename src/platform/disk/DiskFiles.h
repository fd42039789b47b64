// The file system calls the player's data is kept with: reading a file only when it is a
// regular one of a sane size, writing it whole and forcing it and its folder to the disk.
#pragma once

#include <string>

namespace zel::disk {

// Reads the whole file at `path`. Answers an empty text on success, else the reason: the
// system's ("No such file or directory"; `missing` tells that case apart), "not a regular
// file" (a folder, a pipe, a device: never opened so that it could block or never end),
// or "larger than N bytes".
std::string ReadRegular(const std::string& path, std::size_t maxBytes, std::string& text, bool* missing = nullptr);
// Writes all of `text` to `fd`; false with errno set.
bool WriteAll(int fd, const std::string& text);
// Forces the folder holding `path` to the disk, so a rename or a new file in it survives
// a power cut. Answers the reason of a failure, empty on success.
std::string SyncFolderOf(const std::string& path);
std::string FolderOf(const std::string& path);
// Writes `text` to `path` through `path`.tmp, forced to the disk, renamed over `path`,
// and the folder forced too. Answers the reason of a failure, empty on success.
std::string ReplaceWhole(const std::string& path, const std::string& text);
// The same without forcing the folder: once it answers, `path` holds `text` (a power cut
// may still undo the rename until SyncFolderOf).
std::string WriteAndRename(const std::string& path, const std::string& text);
std::string SystemReason(int err);

}  // namespace zel::disk
