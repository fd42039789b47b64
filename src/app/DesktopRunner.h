// The desktop game: the whole game scene in a window with the SDL sound, text entry and
// browser services, built through the same start-up as the headless mode. Draws on
// change and sleeps while nothing moves. Also the screenshot mode
// (`--frames N --screenshot FILE`) that CI runs without a display.
#pragma once

#include "app/AppSetup.h"

namespace zel {

// Runs the game until the window closes (or the frames are done). Answers the exit status:
// 0, 1 when the window or the screenshot fails, 2 on a bad start-up or script line.
int RunDesktop(const AppOptions& opts);

}  // namespace zel
