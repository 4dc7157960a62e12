#pragma once

#include <cstdint>

namespace kitvane::skingen {

// A small random generator with a fixed algorithm (SplitMix64), so that a seed draws the same
// picture with every compiler and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

    // Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }

    // Uniform in [0, count).
    int below(int count) { return static_cast<int>(unit() * count); }

private:
    std::uint64_t state_;
};

// A value in [0, 1) that depends only on the seed and the two coordinates.
inline double hash_unit(std::uint64_t seed, std::int64_t x, std::int64_t y) {
    Rng rng(seed ^ (static_cast<std::uint64_t>(x) * 0x8CB92BA72F3D8DD7ULL) ^
            (static_cast<std::uint64_t>(y) * 0xD6E8FEB86659FD93ULL));
    return rng.unit();
}

}  // namespace kitvane::skingen
