#pragma once

// What the benchmarks of the windows share: waiting until a window is on the
// screen, and timing each iteration to give its median. Under callgrind
// (valgrind --tool=callgrind --collect-atstart=no) only the timed iterations
// are counted, from the twentieth of a run on (the first ones meet every
// state anew), and their number goes to stderr, to divide the total by.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define RUNNING_ON_VALGRIND 0
#endif

namespace vorn::bench {

// Processes events until the window is exposed, and once more for its paint.
inline void ProcessUntilExposed(QWidget& window) {
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times each iteration of body; the median goes out as the counter
// median_us, the figure to read beside the mean that the library gives.
template <class Body>
void TimeIterations(benchmark::State& run, Body&& body) {
    constexpr std::size_t kUncounted = 20;
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : run) {
        const bool counted = times.size() >= kUncounted;
        clock.start();
        if (counted) CALLGRIND_TOGGLE_COLLECT;
        body();
        if (counted) CALLGRIND_TOGGLE_COLLECT;
        times.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    run.counters["median_us"] = Median(times);
    if (RUNNING_ON_VALGRIND) {
        static std::size_t counted = 0;
        counted += times.size() - std::min(times.size(), kUncounted);
        std::fprintf(stderr, "timed iterations counted: %zu\n", counted);
    }
}

}  // namespace vorn::bench
