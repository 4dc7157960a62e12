/*
 * Makes repeatable noise that tiles: random values hashed from a seed and a grid point are blended
 * across each cell, and several octaves of this are summed with falling weights. Nothing is stored
 * between calls, so points can be asked for in any order.
 */
#include "noise.h"

#include "rng.h"

#include <cmath>

namespace kitvane::skingen {
namespace {

double smooth(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// The remainder of a negative number is negative in C++, so -1 with period 5 gives -1 and then 4.
int wrap(std::int64_t i, int period) {
    const auto r = static_cast<int>(i % period);
    return r < 0 ? r + period : r;
}

}  // namespace

double Noise::value(double u, double v, int octave) const {
    // Each octave doubles the cells, 5 becoming 20 at octave 2. The corners wrap at that same
    // count, so u = 0 and u = 1 meet without a seam.
    const int px = cells_x_ << octave;
    const int py = cells_y_ << octave;
    const double x = u * px;
    const double y = v * py;
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const std::uint64_t seed = seed_ + static_cast<std::uint64_t>(octave) * 0x51ED27ULL;
    auto at = [&](std::int64_t cx, std::int64_t cy) { return hash_unit(seed, wrap(cx, px), wrap(cy, py)); };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double Noise::fractal(double u, double v, int octaves, double gain) const {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * value(u, v, o);
        total += weight;
        weight *= gain;
    }
    // Dividing by the weights keeps the range of a single octave; it needs at least one octave, or
    // this is 0 / 0.
    return sum / total;
}

double Noise::turbulence(double u, double v, int octaves, double gain) const {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Folds the value about 0.5, which becomes 0 and leaves a sharp crease there.
        sum += weight * std::abs(2.0 * value(u, v, o) - 1.0);
        total += weight;
        weight *= gain;
    }
    return sum / total;
}

}  // namespace kitvane::skingen
