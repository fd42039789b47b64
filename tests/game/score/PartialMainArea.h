// The main area alone, with a stand-in game manager that only lends its heart badge
// and no kept game: the best score's own store writes, seen apart from the kept game's
// (which writes the store after every placement). Its board and tray helpers are
// tests/TestGame.h's.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/AdmobManager.h"
#include "game/config/GameSettings.h"
#include "game/events/GameEvents.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/home/GameManager.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeCatalogue.h"
#include "game/shape/ShapeStorage.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameArt.h"
#include "scene/GameScene.h"
#include "scene/Finger.h"
#include "scene/MainArea.h"
#include "../../TestGame.h"

namespace zel::testing::partial {

struct MainAreaScene : Finger::Hand, BoardHelpers<MainAreaScene> {
    Log log;
    Random random;
    RecordingPrefs prefs;
    RecordingAudioDevice audio;
    GameArt art{ZELLORA_ASSET_DIR};
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;
    AdmobManager* admob = nullptr;
    GameManager* gameManager = nullptr;
    std::unique_ptr<Finger> finger;

    // `beforeLoad` may change the scene's layout before it wakes (e.g. move a tray slot).
    explicit MainAreaScene(std::vector<ShapeData> catalogue, std::uint32_t seed = 7,
                           const std::function<void(GameSceneRefs&)>& beforeLoad = {})
        : random(seed) {
        Services s;
        s.audio = &audio;
        s.prefs = &prefs;
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
        scene->BeginLoad();
        BuildBase(*scene, art, refs);
        BuildMainArea(refs, std::move(catalogue));
        admob = scene->CreateObject("AdmobManager", refs.managers)->AddComponent<AdmobManager>();
        // The real game manager is the flow's business; here it only holds the heart.
        GameObject* gm = scene->CreateObject("GameManagerStandIn", refs.managers);
        gm->SetActive(false);
        gameManager = gm->AddComponent<GameManager>();
        gameManager->Heart = refs.heart->GetComponent<Image>();
        if (beforeLoad) beforeLoad(refs);
        scene->EndLoad();
        GameManager::Ins(*scene) = gameManager;
        finger = std::make_unique<Finger>(refs, *this, Finger::Screen::Scene);
        scene->Frame(1.f / 60);
    }
    ~MainAreaScene() override {
        if (GameManager::Ins(*scene) == gameManager) GameManager::Ins(*scene) = nullptr;
        scene.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    // Game time passes in whole frames of 1/60 s.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    void Pointer(PointerPhase phase, Vec2 screen) override {
        scene->PushPointer(phase, screen);
        Frames(1);
    }
};

}  // namespace zel::testing::partial
