// The scripted headless mode: the complete game without a window or sound device, driven
// by a script of commands, its state printed as JSON on request (docs/scripted-runs.md).
#pragma once

#include "app/AppSetup.h"

namespace zel {

// Answers the exit status: 0 at the end of the script, 2 on a bad line or start-up.
int RunHeadless(const AppOptions& opts);

}  // namespace zel
