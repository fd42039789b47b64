#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"

namespace zel {

float ParticleSystem::NextUnit() {
    // A private generator: particle looks never disturb the game's shared random draws.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.f;
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = gameObject().WorldPosition();
    // The emitter cone points along the shape's rotation: x tilts it, y turns it sideways.
    const float base = (90.f - shapeRotation.x + shapeRotation.y) * 3.14159265f / 180.f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = {origin.x, origin.y};
        const float a = base + (NextUnit() - 0.5f) * spread * 3.14159265f / 180.f;
        const float speed = startSpeed * (0.6f + 0.8f * NextUnit());
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        p.life = startLifetime * (0.7f + 0.6f * NextUnit());
        p.size = startSize * (0.7f + 0.6f * NextUnit());
        p.spin = (NextUnit() - 0.5f) * 720.f;
        particles_.push_back(p);
    }
    emitted_ += count;
}

void ParticleSystem::Update() {
    if (particles_.empty()) return;
    const float dt = scene().time().deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

}  // namespace zel
