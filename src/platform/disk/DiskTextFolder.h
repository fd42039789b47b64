// The player's replays folder on disk: each file written whole to a temporary name and
// renamed over the old one, the folder forced after, so a crash never leaves half a
// replay. A file added to line by line (a game's moves) is forced to disk after each
// addition, and an addition that failed half-way is cut back before it is tried again.
// Every write goes through the data writer, in the order asked.
#pragma once

#include <memory>
#include <string>

#include "engine/files.h"
#include "engine/writer.h"

namespace zel {

class Log;

class DiskTextFolder : public TextFolder {
public:
    // A replay or moves file larger than this is refused when read.
    static constexpr std::size_t kMaxBytes = 8u << 20;

    // Makes the folder when the first file is written. Without a writer the files are
    // written at once, on the caller's thread.
    DiskTextFolder(std::string folder, Log* log, DiskWriter* writer = nullptr);
    ~DiskTextFolder() override;
    bool Write(const std::string& name, const std::string& text) override;
    bool Append(const std::string& name, const std::string& text) override;
    std::vector<std::string> List() const override;
    void Remove(const std::string& name) override;
    std::string Read(const std::string& name) const override;
    std::string NameForNew(const std::string& name) const override;
    void RemoveLeftOver(const std::string& suffix, const std::vector<std::string>& keep) override;

private:
    struct Files;
    std::string PathOf(const std::string& name) const;
    void Post(const std::string& path, std::function<std::string()> work, bool mustFollow = false);

    std::string folder_;
    Log* log_;
    std::unique_ptr<DiskWriter> ownWriter_;
    DiskWriter* writer_;
    std::shared_ptr<Files> files_;  // shared with the jobs on the writer
};

}  // namespace zel
