// One Step as the main window does it, with the memory window shown: the
// instruction, the row selection, the refresh and the repaint that follows;
// and the same from the main window's Step button, through the emulator (its
// history and the marks of what changed), with the memory window alone, with
// the debugger window opened and closed again, and with it shown; and how
// soon the windows take input while an animated run goes at its highest
// speed. Every Step changes registers and memory. The cases with a target
// name it in their label. Offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/window_timing.h"
#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"
#include "tests/support/instruction_words.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/program_windows.h"

namespace {

using vorn::Operation;
using vorn::bench::Median;
using vorn::bench::ProcessUntilExposed;
using vorn::bench::TimeIterations;
using vorn::test_support::Instr;

// The first and last cells of the sweep's code, and the cell that holds the
// base of its data, the eight cells from kSweepData on.
constexpr int kSweepStart = 8;
constexpr int kSweepJump = 247;
constexpr int kSweepData = 248;
constexpr unsigned kSweepBaseCell = 1;

// Straight-line code through the whole memory, as a long student program
// runs: every instruction adds one of eight data cells of arbitrary words to
// R1 or R2 or stores the register into another, so that every Step changes
// registers and flags and every second Step a cell, and the windows scroll
// along with SAK; the last cell jumps back to the first, a scroll across the
// whole grid.
vorn::MachineState SweepProgram() {
    vorn::MachineState state = vorn::test_support::RandomProgram(20241);
    for (int cell = 0; cell < kSweepStart; ++cell) state.Memory[cell] = 0;
    state.Memory[kSweepBaseCell] = kSweepData;
    for (int cell = kSweepStart; cell < kSweepJump; ++cell) {
        const unsigned i = static_cast<unsigned>(cell - kSweepStart);
        const unsigned r = (i / 2) % 2;
        state.Memory[cell] = i % 2 == 0 ? Instr(Operation::kAdd, r, kSweepBaseCell, 0, (i / 2) % 8)
                                        : Instr(Operation::kStore, r, kSweepBaseCell, 0, (i / 2 + 3) % 8);
    }
    state.Memory[kSweepJump] = Instr(Operation::kJump, 0, 0, 0, kSweepStart);
    state.SAK = kSweepStart;
    return state;
}

// A test file of the sweep's memory, started at cell 8: its base cell in a
// base section (a segment starts at cell 8 at the lowest), then cells 8 to 255.
std::string TestFileOf(const vorn::MachineState& state) {
    std::string text = "BA " + std::to_string(kSweepBaseCell) + " " +
                       std::to_string(state.Memory[kSweepBaseCell]) + "\nSA 8\n";
    for (int cell = kSweepStart; cell < vorn::kMemoryCells; ++cell) {
        char line[8];
        std::snprintf(line, sizeof line, "%o\n", unsigned{vorn::Pattern(state.Memory[cell])});
        text += line;
    }
    return text + "RA 8\n";
}

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts, and memory and registers change all the time,
// with no window scrolling.
constexpr char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";

// The memory window alone, called as the main window calls it: the
// instruction, the row selection, the refresh and the repaint that follows.
void StepAndShow(benchmark::State& run, bool stockDelegate) {
    vorn::TForm2 form;
    if (stockDelegate) {
        auto* grid = form.findChild<QAbstractItemView*>("StringGrid2");
        grid->setItemDelegate(new QStyledItemDelegate(grid));
    }
    vorn::MachineState state = SweepProgram();
    form.RefreshMemoryView(state);
    form.show();
    ProcessUntilExposed(form);
    TimeIterations(run, [&] {
        vorn::StepProgram(state);
        form.SelectMemoryRow(state.SAK);
        form.RefreshMemoryView(state);
        QApplication::processEvents();  // the repaint of what changed
    });
}

void BM_StepSelectRefreshRepaint(benchmark::State& run) {
    StepAndShow(run, false);
}
BENCHMARK(BM_StepSelectRefreshRepaint)->Unit(benchmark::kMicrosecond);

// The same with the toolkit's stock cell painting, for comparison.
void BM_StepSelectRefreshRepaintStockDelegate(benchmark::State& run) {
    StepAndShow(run, true);
}
BENCHMARK(BM_StepSelectRefreshRepaintStockDelegate)->Unit(benchmark::kMicrosecond);

// The refresh alone, hidden: the texts of arbitrary words without any painting.
void BM_RefreshHidden(benchmark::State& run) {
    vorn::TForm2 form;
    const vorn::MachineState state = vorn::test_support::RandomProgram(20241);
    for (auto _ : run) {
        form.RefreshMemoryView(state);
    }
}
BENCHMARK(BM_RefreshHidden)->Unit(benchmark::kMicrosecond);

// The debugger window beside the memory window: never opened, opened and
// closed again, or shown.
enum class Debugger { kNever, kHidden, kShown };

// The whole program with the program loaded and the memory window shown, and
// the debugger window as asked.
struct DebuggingSession {
    DebuggingSession(const std::string& program, Debugger debugger) : windows(*vorn::Application::Current()) {
        windows.Show();
        windows.form1.LoadFile(folder.Write("program.dat", program).string());
        Command("N8")->trigger();  // the memory window
        ProcessUntilExposed(windows.form2);
        if (debugger == Debugger::kNever) return;
        Command("DebuggerEntry")->trigger();
        ProcessUntilExposed(windows.Debugger());
        if (debugger == Debugger::kHidden) windows.Debugger().close();
        QApplication::processEvents();
    }
    QAction* Command(const char* name) { return windows.form1.findChild<QAction*>(name); }

    const vorn::test_support::TempFolder folder;
    vorn::ProgramWindows windows;
};

// Step from the main window's button, through the emulator (its history and
// the marks of what changed): the windows shown refreshed, marked and
// repainted.
void StepFromMainWindow(benchmark::State& run, const std::string& program, Debugger debugger) {
    DebuggingSession session(program, debugger);
    auto* step = session.windows.form1.findChild<QPushButton*>("Button3");
    TimeIterations(run, [&] {
        step->click();
        QApplication::processEvents();  // the repaint of what changed
    });
}

// The targets, each the median of its case. With both windows shown, a Step
// of the loop at most 500 microseconds, set on a machine where the same case
// took 430 with the code of that day, before the windows followed the
// emulator by themselves; on another machine the target is 500/430 of that
// code's median there, measured in the same run (paired, alternating runs of
// the two programs). The sweep, with every window scrolling at every Step,
// shows what the scrolls add: it has no target of its own. With the debugger
// hidden no more than with no debugger, in both.
constexpr char kShownTarget[] = "target: median_us <= 500 (or 1.16 x the code before the change signal)";
constexpr char kSweepTarget[] = "target: none, the loop's with every window scrolling at every Step";
constexpr char kHiddenTarget[] = "target: median_us <= that of the case without the debugger";

void BM_MainWindowStepWithMemoryWindow(benchmark::State& run) {
    StepFromMainWindow(run, TestFileOf(SweepProgram()), Debugger::kNever);
}
BENCHMARK(BM_MainWindowStepWithMemoryWindow)->Unit(benchmark::kMicrosecond);

void BM_MainWindowStepWithDebuggerHidden(benchmark::State& run) {
    StepFromMainWindow(run, TestFileOf(SweepProgram()), Debugger::kHidden);
    run.SetLabel(kHiddenTarget);
}
BENCHMARK(BM_MainWindowStepWithDebuggerHidden)->Unit(benchmark::kMicrosecond);

void BM_MainWindowStepWithDebugger(benchmark::State& run) {
    StepFromMainWindow(run, TestFileOf(SweepProgram()), Debugger::kShown);
    run.SetLabel(kSweepTarget);
}
BENCHMARK(BM_MainWindowStepWithDebugger)->Unit(benchmark::kMicrosecond);

// The loop of three cells: no window scrolls.
void BM_MainWindowStepWithMemoryWindowLoop(benchmark::State& run) {
    StepFromMainWindow(run, kCountingLoop, Debugger::kNever);
}
BENCHMARK(BM_MainWindowStepWithMemoryWindowLoop)->Unit(benchmark::kMicrosecond);

void BM_MainWindowStepWithDebuggerHiddenLoop(benchmark::State& run) {
    StepFromMainWindow(run, kCountingLoop, Debugger::kHidden);
    run.SetLabel(kHiddenTarget);
}
BENCHMARK(BM_MainWindowStepWithDebuggerHiddenLoop)->Unit(benchmark::kMicrosecond);

void BM_MainWindowStepWithDebuggerLoop(benchmark::State& run) {
    StepFromMainWindow(run, kCountingLoop, Debugger::kShown);
    run.SetLabel(kShownTarget);
}
BENCHMARK(BM_MainWindowStepWithDebuggerLoop)->Unit(benchmark::kMicrosecond);

// Notes when a key press reaches the widget it was sent to.
class KeyArrival : public QObject {
public:
    QEventLoop loop;
    bool arrived = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            arrived = true;
            loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Lets the event loop run for ms milliseconds.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// An endless program animated at 1000 instructions per second with both
// windows shown. Each iteration lets the animation run a random 0 to 4 ms,
// then puts a key press into the event queue of the debugger's listing, as
// input comes, and measures the time until the listing gets it: the
// iteration's time. The counters give the median and the worst of these, and
// the speed the animation kept.
void BM_InputDuringAnimation(benchmark::State& run) {
    DebuggingSession session(kCountingLoop, Debugger::kShown);
    session.windows.Debugger().findChild<QSpinBox*>("SpeedEdit")->setValue(1000);
    QWidget* listing = session.windows.Debugger().findChild<QWidget*>("ListingGrid");
    KeyArrival arrival;
    listing->installEventFilter(&arrival);
    QAction* animation = session.Command("AnimateEntry");
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 4);
    std::vector<double> latencies;
    QElapsedTimer animated;
    animated.start();
    animation->trigger();
    QElapsedTimer clock;
    for (auto _ : run) {
        RunEventsFor(pause(random));
        arrival.arrived = false;
        clock.start();
        QCoreApplication::postEvent(listing, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        if (!arrival.arrived) arrival.loop.exec();
        const double latency = double(clock.nsecsElapsed()) / 1e9;
        run.SetIterationTime(latency);
        latencies.push_back(latency * 1e3);
    }
    const bool running = animation->isChecked();
    const double seconds = double(animated.elapsed()) / 1000;
    animation->trigger();
    // R1 counts one for every three instructions.
    const double instructions = 3.0 * session.windows.form1.State().R[0];
    run.counters["median_ms"] = Median(latencies);
    run.counters["worst_ms"] = *std::max_element(latencies.begin(), latencies.end());
    run.counters["instructions_per_s"] = running ? instructions / seconds : 0;
}
BENCHMARK(BM_InputDuringAnimation)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    vorn::Application app(argc, argv);  // the program's own application object, as at start-up
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
