#pragma once

#include <benchmark/benchmark.h>

namespace kitvane::bench {

// A total time summed over the iterations of a benchmark, under the name it is reported by.
struct Timed {
    const char* name;
    double seconds;
};

// Reports the mean time per iteration of the baseline and of the measured code, in the unit
// that `scale` turns seconds into (1000 for milliseconds), and "ratio": measured / baseline.
inline void report_ratio(benchmark::State& state, Timed baseline, Timed measured, double scale) {
    const double n = double(state.iterations());
    state.counters[baseline.name] = scale * baseline.seconds / n;
    state.counters[measured.name] = scale * measured.seconds / n;
    state.counters["ratio"] = baseline.seconds > 0 ? measured.seconds / baseline.seconds : 0;
}

}  // namespace kitvane::bench
