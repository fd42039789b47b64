// What runs the scene for a game script: the headless mode, the window and the page each
// step frames and deliver the script's pointer in their own way; the script's commands
// (ScriptDriver) and its state dump (StateDump) only ask them.
#pragma once

#include "engine/input.h"
#include "engine/math.h"
#include "scene/Finger.h"
#include "scene/GameScene.h"

namespace zel {

// Pointer positions are pixels of the virtual screen (engine/VirtualScreen.h) that
// scripts use; each pointer event is followed by one frame.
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

}  // namespace zel
