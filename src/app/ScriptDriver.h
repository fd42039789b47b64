// Runs the commands of a game script (docs/scripted-runs.md) against a built game scene,
// for the headless mode, the window and the page alike: the host steps frames and
// delivers the pointer; the driver knows the commands, and prints the state as StateDump
// makes it.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/ScriptHost.h"

namespace zel {

class RecordingAudioDevice;
class RecordingUrlOpener;

// A script line that can't be run: the message says why.
struct ScriptError {
    std::string message;
};

class ScriptDriver {
public:
    // `sounds` and `opened` are the recording devices when the host has them; without
    // them the dump leaves their fields empty.
    ScriptDriver(ScriptHost& host, std::ostream& out, bool flushEach, RecordingAudioDevice* sounds = nullptr,
                 RecordingUrlOpener* opened = nullptr);
    ~ScriptDriver();
    // Runs one command line (comments already removed); throws ScriptError.
    void Run(const std::string& line);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel
