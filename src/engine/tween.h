// Tweens of an object's position, rotation and scale over a duration, with the default
// ease-out-quad easing and a completion callback. They run on the frame loop after the
// timed routines and die with their object.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math.h"

namespace zel {

class GameObject;
class Scene;

enum class TweenKind { MoveWorld, MoveLocal, Scale, RotateZ };

struct TweenState {
    std::uint64_t id = 0;
    GameObject* target = nullptr;
    TweenKind kind = TweenKind::Scale;
    Vec3 from{}, to{};
    float duration = 0, elapsed = 0;
    std::function<void()> onComplete;
    bool dead = false;
};

float EaseOutQuad(float t);

// A handle to a running tween, to attach a completion callback.
class TweenRef {
public:
    TweenRef(Scene* scene, std::uint64_t id) : scene_(scene), id_(id) {}
    TweenRef& OnComplete(std::function<void()> callback);
    std::uint64_t id() const { return id_; }

private:
    Scene* scene_;
    std::uint64_t id_;
};

}  // namespace zel
