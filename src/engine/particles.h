// A particle emitter: bursts of short-lived particles that the backends draw.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

struct Particle {
    Vec2 position;  // world
    Vec2 velocity;  // world units per second
    float age = 0, life = 0.6f;
    float size = 4;  // world units
    float spin = 0, rotation = 0;
};

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    Vec3 shapeRotation{};                // emitter shape rotation, degrees
    const Sprite* startFrame = nullptr;  // first frame of the sprite animation
    float startLifetime = 0.6f;
    float startSpeed = 40;
    float startSize = 4;
    float spread = 70;  // cone angle, degrees
    float gravity = -60;

    void Emit(int count);
    void Update() override;
    const std::vector<Particle>& particles() const { return particles_; }
    int emittedTotal() const { return emitted_; }

private:
    std::vector<Particle> particles_;
    int emitted_ = 0;
    std::uint32_t seed_ = 12345;
    float NextUnit();
};

}  // namespace zel
