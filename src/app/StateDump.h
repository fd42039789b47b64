// The state a script's `dump` prints, as one JSON object (docs/scripted-runs.md): the
// same for the headless mode, the window and the page (window.zelloraState()).
#pragma once

#include <nlohmann/json.hpp>

#include "app/ScriptView.h"

namespace zel {

class RecordingAudioDevice;
class RecordingUrlOpener;

class StateDump {
public:
    // `sounds` and `opened` are the host's recording devices; without them the dump's
    // sounds are empty and it has no "opened".
    StateDump(ScriptView& view, RecordingAudioDevice* sounds, RecordingUrlOpener* opened)
        : view_(view), sounds_(sounds), opened_(opened) {}
    // The state now. The sounds started and the log lines written since the last dump
    // are taken: each dump has only the new ones.
    nlohmann::ordered_json Dump();

private:
    nlohmann::ordered_json Labels() const;
    nlohmann::ordered_json Shown() const;
    nlohmann::ordered_json LeaderBoard() const;
    nlohmann::ordered_json Daily() const;
    nlohmann::ordered_json Popups() const;
    Scene& scene() const { return view_.scene(); }
    GameSceneRefs& refs() const { return view_.refs(); }
    const GameArt& art() const { return view_.art(); }

    ScriptView& view_;
    RecordingAudioDevice* sounds_;
    RecordingUrlOpener* opened_;
};

}  // namespace zel
