// The whole game scene (BuildGameScene) on headless devices for the keyboard and look
// tests: keys go in through the scene's input queue, one frame after each.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/GameSettings.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameScene.h"

namespace zel::testing {

struct WholeGame {
    RecordingAudioDevice audio;
    RecordingUrlOpener url;
    RecordingTextInput text;
    Log log;
    Random random{7};
    GameArt art{ZELLORA_ASSET_DIR};
    DeploymentSettings deployment;
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;

    explicit WholeGame(PreferenceStore& prefs) {
        GameConfig::Reset();
        Services s;
        s.audio = &audio;
        s.prefs = &prefs;
        s.log = &log;
        s.random = &random;
        s.url = &url;
        s.textInput = &text;
        scene = std::make_unique<Scene>(s);
        scene->SetScreenSize(1080, 1920);
        refs = BuildGameScene(*scene, art, deployment);
        Frames(3);
    }
    ~WholeGame() {
        scene.reset();
        GameConfig::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    void Seconds(double seconds) {
        const double end = scene->time().time + seconds - 1e-6;
        while (scene->time().time < end) scene->Frame(1.f / 60);
    }
    void Press(Key key) {
        scene->PushKey(key);
        Frames(1);
    }
};

}  // namespace zel::testing
