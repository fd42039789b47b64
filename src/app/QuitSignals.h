// A quit asked for by the system (SIGTERM, SIGINT, SIGHUP): the handler only notes the
// signal, and the frame loops see it and end the game the way a closed window does, so
// the store is written on the way out.
#pragma once

namespace zel {

// Installs the handlers. A blocking read of a script is interrupted, not resumed.
void InstallQuitSignals();
// The signal that asked to quit, 0 while none has.
int QuitSignal();
// The exit status after a quit by `signal`: 128 + its number, as shells report it.
int QuitStatus(int signal);
// "SIGTERM" and so on.
const char* QuitSignalName(int signal);

}  // namespace zel
