// SDL_OpenURL on Linux starts xdg-open and answers success without waiting for it, so a
// desktop with no browser said nothing. Here xdg-open is started directly (never through a
// shell: the address is one argument) and its exit is awaited briefly: a failure within
// that time is reported; one still running is taken as a browser on its way.
#include "platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;
#endif

#include "engine/log.h"

namespace zel::sdl {

namespace {
constexpr int kAnswerWaitMs = 400;
}

SdlUrlOpener::~SdlUrlOpener() { Reap(); }

void SdlUrlOpener::Reap() {
#if defined(__linux__)
    std::vector<int> still;
    for (int pid : running_) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) still.push_back(pid);
    }
    running_.swap(still);
#endif
}

bool SdlUrlOpener::Open(const std::string& url) {
#if defined(__linux__)
    Reap();
    pid_t pid = 0;
    std::string program = "xdg-open", address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        if (log_) log_->Error("cannot open " + url + ": xdg-open could not be started");
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            if (log_) log_->Error("cannot open " + url + ": xdg-open found no way to open it");
            return false;
        }
        if (done < 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    running_.push_back(pid);
    return true;
#else
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    if (log_) log_->Error("cannot open " + url + ": " + SDL_GetError());
    return false;
#endif
}

}  // namespace zel::sdl
