// Test scene for the game flow and the tutorial: the base, a score keeper and heart in
// the top bar, the screens and the tutorial area, on headless devices; presses go through
// the pointer path at the control's place on a 1080 x 1920 screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/GameSettings.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/score/CountUpScore.h"
#include "game/score/ScoreManager.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameScene.h"
#include "scene/Screens.h"
#include "scene/TutorialArea.h"

namespace zel::testing {

struct FlowScene {
    RecordingAudioDevice audio;
    RecordingUrlOpener url;
    Log log;
    Random random{7};
    PreferenceStore* prefs;
    GameArt art{ZELLORA_ASSET_DIR};
    DeploymentSettings deployment;
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;

    explicit FlowScene(PreferenceStore& store, DeploymentSettings d = {}) : prefs(&store), deployment(std::move(d)) {
        GameConfig::Reset();
        Services s;
        s.audio = &audio;
        s.prefs = prefs;
        s.log = &log;
        s.random = &random;
        s.url = &url;
        s.appIdentifier = deployment.appIdentifier;
        scene = std::make_unique<Scene>(s);
        scene->BeginLoad();
        BuildBase(*scene, art, refs);
        refs.deployment = &deployment;
        GameObject* scoreObj = MakeRect(*scene, "Score", refs.topBar, {200, 820}, {400, 120});
        auto* count = scoreObj->AddComponent<CountUpScore>();
        count->TextScore = static_cast<RichText*>(AddLabel(*scene, scoreObj, "Text", {0, 0}, {400, 120}, "0", 80));
        refs.scoreManager = scoreObj->AddComponent<ScoreManager>();
        refs.scoreManager->highScore = static_cast<RichText*>(AddLabel(*scene, scoreObj, "Best", {0, -90}, {400, 60}, "0", 48));
        refs.scoreManager->UiCamera = refs.uiCamera;
        refs.heart = MakeRect(*scene, "Heart", refs.topBar, {440, 820}, {100, 100});
        AddImage(refs.heart, art.Get("heart"));
        BuildScreens(refs);
        BuildTutorialArea(refs);
        scene->EndLoad();
        Frames(2);
    }
    ~FlowScene() {
        scene.reset();
        GameConfig::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    // Advances whole frames up to `seconds` of game time.
    void Seconds(double seconds) {
        const double end = scene->time().time + seconds - 1e-6;
        while (scene->time().time < end) scene->Frame(1.f / 60);
    }
    GameManager& gm() const { return *refs.gameManager; }

    Vec2 ScreenOf(const GameObject& o) const {
        return refs.uiCamera->WorldToScreen(o.WorldPosition(), scene->screenWidth(), scene->screenHeight());
    }
    // Screen point of a place given in the canvas frame (design units).
    Vec2 ScreenOfDesign(Vec2 p) const { return {540 + p.x, 960 - p.y}; }

    // The shown control bound to `operation`, or null.
    Button* FindButton(const std::string& operation) const {
        Button* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* b = o.GetComponent<Button>(); b && b->operation == operation) found = b;
            for (auto& ch : o.children()) walk(*ch);
        };
        for (auto& r : scene->roots()) walk(*r);
        return found;
    }
    // Presses and releases at the centre of the shown control bound to `operation`.
    void Tap(const std::string& operation) {
        Button* b = FindButton(operation);
        ASSERT_NE(b, nullptr) << "no shown control for " << operation;
        const Vec2 at = ScreenOf(b->gameObject());
        ASSERT_EQ(scene->RaycastPointer(at), &b->gameObject()) << operation << " is covered by " << (scene->RaycastPointer(at) ? scene->RaycastPointer(at)->name : "nothing");
        scene->PushPointer(PointerPhase::Down, at);
        Frames(1);
        scene->PushPointer(PointerPhase::Up, at);
        Frames(1);
    }
    // A finger drag from `from` to `to` (screen pixels), held there until the overlaps
    // are reported, then let go.
    void Drag(Vec2 from, Vec2 to) {
        scene->PushPointer(PointerPhase::Down, from);
        Frames(1);
        const int steps = 8;
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            scene->PushPointer(PointerPhase::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frames(1);
        }
        Frames(4);
        scene->PushPointer(PointerPhase::Up, to);
        Frames(1);
    }
    bool Shown(const GameObject* o) const { return o && o->activeInHierarchy(); }
    bool Shown(const Component* c) const { return c && c->gameObject().activeInHierarchy(); }
};

}  // namespace zel::testing
