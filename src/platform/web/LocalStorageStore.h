// The browser's preference store: the same keys as the desktop's store file, kept as one
// JSON object in the page's localStorage, so settings and the best score outlive a reload.
#pragma once

#include <string>

#include "engine/prefs.h"

namespace zel {
class Log;
}

namespace zel::web {

class LocalStorageStore final : public PreferenceStore {
public:
    // Reads what the page kept under `item`; members that are not integers or strings
    // are left out and said in the log.
    LocalStorageStore(std::string item, Log* log);

protected:
    std::string Write() override;

private:
    std::string item_;
    Log* log_;
};

}  // namespace zel::web
