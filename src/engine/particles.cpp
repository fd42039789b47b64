// Particle emitters: the bursts of squares when a line clears, stepped with game time.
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
    // The emitter cone points along its shape's forward axis turned by shapeRotation (x
    // first, then y, in degrees), seen from the camera: a cone tilted past the board's
    // plane sprays down the screen, one facing the camera sprays all round.
    const float rx = shapeRotation.x * 3.14159265f / 180.f, ry = shapeRotation.y * 3.14159265f / 180.f;
    const float fy = -std::sin(rx), fz = std::cos(rx);
    const float dx = fz * std::sin(ry), dy = fy;
    const float reach = std::sqrt(dx * dx + dy * dy);
    const float base = std::atan2(dy, dx);
    const float cone = reach < 0.3f ? 360.f : spread;
    // With reduced motion a burst is a short flash where the line was.
    constexpr float kReducedMotionLife = 0.35f;
    const bool reduced = scene().view().reducedMotion;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = {origin.x, origin.y};
        const float a = base + (NextUnit() - 0.5f) * cone * 3.14159265f / 180.f;
        const float speed = startSpeed * std::max(reach, 0.3f) * (0.4f + 1.2f * NextUnit());
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        p.life = startLifetime * (0.7f + 0.6f * NextUnit()) * (reduced ? kReducedMotionLife : 1.f);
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
