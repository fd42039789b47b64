// The camera shake: offsets around the local origin at the camera's depth, then back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/common/CameraShake.h"
#include "game/common/ExplosionTrigger.h"

using namespace zel;

namespace {

struct CameraShakeTest : ::testing::Test {
    Log log;
    Random random{3};
    // Declared after log and random, so it is destroyed before them; the services it is built with
    // point at both.
    std::unique_ptr<Scene> scene;
    GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
    // The component the tests start the shake on, so the coroutine runs on another object than the
    // camera it moves.
    Component* board = nullptr;
    void SetUp() override {
        Services s;
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
        camera = scene->CreateObject("Camera");
        camera->transform.localPosition = {0, 0, -10};
        shake = camera->AddComponent<CameraShake>();
        auto* trigger = scene->CreateObject("Board")->AddComponent<ExplosionTrigger>();
        trigger->cameraShake = shake;
        board = trigger;
    }
};

}  // namespace

TEST_F(CameraShakeTest, EveryFrameOfAShakeStaysWithinTheMagnitudeAndItEndsWhereItStarted) {
    board->StartCoroutine(shake->Shake(0.4f, 3));
    int moved = 0;
    // 0.4 s is 24 frames of 1/60 s. The position is read before each step, so the offset set by
    // StartCoroutine itself is checked as well.
    for (int i = 0; i < 24; ++i) {
        const Vec3 p = camera->transform.localPosition;
        EXPECT_LE(std::fabs(p.x), 3);
        EXPECT_LE(std::fabs(p.y), 3);
        EXPECT_EQ(p.z, -10);
        moved += p.x != 0 || p.y != 0;
        scene->Frame(1.f / 60);
    }
    // Not all 24, which leaves room for an odd frame whose random offset is zero.
    EXPECT_GE(moved, 20);
    scene->Frame(1.f / 60);
    EXPECT_EQ(camera->transform.localPosition, (Vec3{0, 0, -10}));
}

TEST_F(CameraShakeTest, AShakeOfNoDurationPutsTheCameraBackAtOnce) {
    // Starting away from x 0, y 0 tells a camera left where it was from one reset to the origin.
    // No frame runs before the check.
    camera->transform.localPosition = {4, 5, -10};
    board->StartCoroutine(shake->Shake(0, 3));
    EXPECT_EQ(camera->transform.localPosition, (Vec3{4, 5, -10}));
}

TEST_F(CameraShakeTest, APressShakesTheCameraLightly) {
    scene->Frame(1.f / 60);
    scene->PushPointer(PointerPhase::Down, {10, 10});
    // The press and the first offset have to fall in the same frame.
    scene->Frame(1.f / 60);
    const Vec3 p = camera->transform.localPosition;
    EXPECT_TRUE(p.x != 0 || p.y != 0);
    EXPECT_LE(std::fabs(p.x), 0.4f);
    EXPECT_LE(std::fabs(p.y), 0.4f);
    // Twelve frames, 0.2 s, must be enough for the light shake to finish.
    for (int i = 0; i < 12; ++i) scene->Frame(1.f / 60);
    EXPECT_EQ(camera->transform.localPosition, (Vec3{0, 0, -10}));
}
