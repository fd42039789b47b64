// Notes a quit signal for the frame loops to read; nothing else happens in the handler.
#include "app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace zel {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void NoteQuit(int signal) { gQuitSignal = signal; }

}  // namespace

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = NoteQuit;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a read waiting for the next script line returns
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}

int QuitSignal() { return gQuitSignal; }

int QuitStatus(int signal) { return 128 + signal; }

const char* QuitSignalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace zel
