// The scripted headless mode: the complete game without a window or sound device, driven
// by a script of commands, its state printed as JSON on request (docs/scripted-runs.md).
#pragma once

#include <cstdint>
#include <string>

#include "engine/services.h"

namespace zel {

struct HeadlessOptions {
    std::string dataDir;     // empty: a fresh temporary folder
    std::string configPath;  // empty: zellora.config.json beside the program or here
    std::uint32_t seed = 1;
    LocalDateTime clock{};
    bool clockGiven = false;
    std::string scriptPath = "-";
};

int RunHeadless(const HeadlessOptions& opts);

}  // namespace zel
