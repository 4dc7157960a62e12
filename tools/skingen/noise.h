#pragma once

#include <cstdint>

namespace kitvane::skingen {

// Value noise that repeats over a whole picture, so that pictures placed side by side or one
// above the other join without a seam. Coordinates run from 0 to 1 across the picture.
class Noise {
public:
    // `cells_x` by `cells_y` lattice cells at the coarsest octave.
    Noise(std::uint64_t seed, int cells_x, int cells_y) : seed_(seed), cells_x_(cells_x), cells_y_(cells_y) {}

    // One octave, in [0, 1].
    double value(double u, double v, int octave = 0) const;

    // Sum of `octaves` octaves, each of double frequency and `gain` times the weight; in [0, 1].
    double fractal(double u, double v, int octaves, double gain = 0.5) const;

    // Like fractal(), but of folded octaves (|2n - 1|), which gives the creased look of veins.
    double turbulence(double u, double v, int octaves, double gain = 0.5) const;

private:
    std::uint64_t seed_;
    int cells_x_;
    int cells_y_;
};

}  // namespace kitvane::skingen
