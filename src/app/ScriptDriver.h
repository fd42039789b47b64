// Runs the commands of a game script (docs/scripted-runs.md) against a built game scene,
// for the headless mode and for the window alike: the host steps frames and delivers the
// pointer; the driver knows the commands and prints the state.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "scene/Finger.h"
#include "scene/GameScene.h"

namespace zel {

class RecordingAudioDevice;
class RecordingUrlOpener;

// A script line that can't be run: the message says why.
struct ScriptError {
    std::string message;
};

// What runs the scene for the driver. Pointer positions are pixels of the 1080 x 1920
// virtual screen that scripts use; each pointer event is followed by one frame.
class ScriptHost : public Finger::Hand {
public:
    virtual Scene& scene() = 0;
    virtual GameSceneRefs& refs() = 0;
    virtual const GameArt& art() = 0;
    virtual void Frames(int count) = 0;
    // Steps frames until every network request has been answered and handed to the game,
    // or `maxSeconds` of real time have passed.
    virtual void Settle(double maxSeconds) = 0;
    // Waits until what the game asked to write is on the disk (a dump shows what a crash
    // right after it would keep). Hosts that write at once have nothing to wait for.
    virtual void Written() {}
    // What the next pointer events are: a finger unless a script line says `mouse`.
    PointerKind pointerKind = PointerKind::Finger;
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
