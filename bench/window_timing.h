#pragma once

// What the benchmarks of the windows share: waiting until a window is on the
// screen, and timing each iteration to give its median.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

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
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : run) {
        clock.start();
        body();
        times.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    run.counters["median_us"] = Median(times);
}

}  // namespace vorn::bench
