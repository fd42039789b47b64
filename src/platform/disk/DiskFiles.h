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
// How ReplaceWhole puts a file in place, for the callers that need more than the plain way.
struct Replacement {
    // The temporary file is `path` followed by this. Copies of the game that may write the
    // same file at once, with no lock of their own around it, give each its own name.
    std::string tempSuffix = ".tmp";
    // Set: the new file stays open for additions (appending, under a shared lock taken
    // before a byte is written) and its descriptor is handed back here once it is in
    // place; -1 when it never got there.
    int* keptOpen = nullptr;
    // False: the folder is not forced; the caller does it with SyncFolderOf, so that a
    // retry after a failed folder flush redoes only that step.
    bool syncFolder = true;
    // False: nothing is forced to the disk, for a file the game makes again when a crash
    // loses it or cuts it short (the pictures of the first screen); it is still renamed
    // into place whole, so a reader never sees half of it.
    bool durable = true;
};
// The one way a whole file is written: to a temporary file beside `path`, forced to the
// disk, renamed over `path`, and the folder forced too, so a crash or a power cut at any
// moment leaves either the old file or the new one. Answers the reason of a failure,
// empty on success.
std::string ReplaceWhole(const std::string& path, const std::string& text, const Replacement& how = {});
std::string SystemReason(int err);

}  // namespace zel::disk
