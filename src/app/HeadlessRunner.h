// The scripted headless mode: the complete game without a window or sound device, driven
// by a script of commands, its state printed as JSON on request (docs/scripted-runs.md).
#pragma once

#include <string>

#include "app/AppSetup.h"

namespace zel {

// Answers the exit status: 0 at the end of the script, 2 on a bad line or start-up.
int RunHeadless(const AppOptions& opts);
// Checks the replay in `path` with the rules alone and prints its outcome as one JSON line
// (score, placements, lines, over, board); 2 with the reason on standard error.
int RunVerify(const std::string& path);

}  // namespace zel
