// The checks every file the game is given passes before it is read.
#include "engine/files.h"

#include <filesystem>
#include <fstream>

namespace zel {

// Returns an empty string when the file passes, else the reason. A file of exactly maxBytes
// passes.
std::string CheckInputFile(const std::string& path, std::size_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (!fs::is_regular_file(st)) return "is not a regular file";
    const auto size = fs::file_size(path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (size > maxBytes) return "is larger than " + std::to_string(maxBytes) + " bytes";
    return {};
}

// `text` is written only on success; on failure it keeps what it held.
std::string ReadInputFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    if (std::string why = CheckInputFile(path, maxBytes); !why.empty()) return why;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    std::string out;
    char buf[16384];
    // A short last block fails the read but still shows in gcount: 20000 bytes come as 16384, then
    // 3616, then 0.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<std::size_t>(in.gcount()));
        // Counted again because the file can grow after the check.
        if (out.size() > maxBytes) return "is larger than " + std::to_string(maxBytes) + " bytes";
    }
    if (in.bad()) return "cannot be read";
    text = std::move(out);
    return {};
}

}  // namespace zel
