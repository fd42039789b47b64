// The shared random generator: integers in [a, b) and floats in [a, b], seedable so a
// run can be replayed. Uses its own reductions so every standard library draws alike.
// Its whole state is the seed and the number of draws made since, so a kept game or a
// replay can bring back the exact generator with a few digits.
#pragma once

#include <cstdint>
#include <random>

namespace zel {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed), seed_(seed) {}
    void Seed(std::uint32_t seed) { Restore(seed, 0); }
    // The generator as it was after `draws` draws from `seed`.
    void Restore(std::uint32_t seed, std::uint64_t draws) {
        engine_.seed(seed);
        engine_.discard(draws);
        seed_ = seed;
        draws_ = draws;
    }
    std::uint32_t seed() const { return seed_; }
    std::uint64_t draws() const { return draws_; }

    // Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b) {
        if (b <= a) return a;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        const std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
        return static_cast<int>(a + static_cast<std::int64_t>(r));
    }
    // Uniform float in [a, b], both ends included.
    float Range(float a, float b) {
        const double u = static_cast<double>(Next()) / 4294967295.0;
        return static_cast<float>(a + (b - a) * u);
    }

private:
    std::uint32_t Next() {
        ++draws_;
        return static_cast<std::uint32_t>(engine_());
    }
    std::mt19937 engine_;
    std::uint32_t seed_;
    std::uint64_t draws_ = 0;
};

}  // namespace zel
