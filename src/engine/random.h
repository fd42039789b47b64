// The shared random generator: integers in [a, b) and floats in [a, b], seedable so a
// run can be replayed. Uses its own reductions so every standard library draws alike.
#pragma once

#include <cstdint>
#include <random>

namespace zel {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b) {
        if (b <= a) return a;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        const std::uint64_t r = (static_cast<std::uint64_t>(engine_()) * span) >> 32;
        return static_cast<int>(a + static_cast<std::int64_t>(r));
    }
    // Uniform float in [a, b], both ends included.
    float Range(float a, float b) {
        const double u = static_cast<double>(engine_()) / 4294967295.0;
        return static_cast<float>(a + (b - a) * u);
    }

private:
    std::mt19937 engine_;
};

}  // namespace zel
