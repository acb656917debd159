// One Step as the main window does it, with the memory window shown: the
// instruction, the row selection, the refresh and the repaint that follows;
// and the same from the main window's Step button, through the emulator (its
// history and the marks of what changed), with the memory window alone and
// with the debugger window shown too; and how soon the windows take input
// while an animated run goes at its highest speed. Offscreen unless
// QT_QPA_PLATFORM says otherwise.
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

#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/program_windows.h"

namespace {

// Memory of arbitrary words: every kind of instruction runs, and every row
// shows texts of its own.
vorn::MachineState ArbitraryProgram() {
    return vorn::test_support::RandomProgram(20241);
}

void ProcessUntilExposed(QWidget& window) {
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

void StepAndShow(benchmark::State& run, bool stockDelegate) {
    vorn::TForm2 form;
    if (stockDelegate) {
        auto* grid = form.findChild<QAbstractItemView*>("StringGrid2");
        grid->setItemDelegate(new QStyledItemDelegate(grid));
    }
    vorn::MachineState state = ArbitraryProgram();
    form.RefreshMemoryView(state);
    form.show();
    ProcessUntilExposed(form);
    for (auto _ : run) {
        vorn::StepProgram(state);
        form.SelectMemoryRow(state.SAK);
        form.RefreshMemoryView(state);
        QApplication::processEvents();  // the repaint of what changed
    }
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

// The refresh alone, hidden: the texts without any painting.
void BM_RefreshHidden(benchmark::State& run) {
    vorn::TForm2 form;
    const vorn::MachineState state = ArbitraryProgram();
    for (auto _ : run) {
        form.RefreshMemoryView(state);
    }
}
BENCHMARK(BM_RefreshHidden)->Unit(benchmark::kMicrosecond);

// A test file of arbitrary words in cells 8 to 255, started at cell 8: every
// kind of instruction runs, and every row shows texts of its own.
std::string ArbitraryTestFile() {
    const vorn::MachineState state = vorn::test_support::RandomProgram(20241);
    std::string text = "SA 8\n";
    for (int cell = 8; cell < vorn::kMemoryCells; ++cell) {
        char word[8];
        std::snprintf(word, sizeof word, "%o\n", unsigned{vorn::Pattern(state.Memory[cell])});
        text += word;
    }
    return text + "RA 8\n";
}

void BM_MainWindowStepWithMemoryWindow(benchmark::State& run) {
    const vorn::test_support::TempFolder folder;
    vorn::ProgramWindows windows(*vorn::Application::Current());
    windows.Show();
    windows.form1.LoadFile(folder.Write("program.dat", ArbitraryTestFile()).string());
    windows.form1.findChild<QPushButton*>("Button4")->click();  // the memory window
    ProcessUntilExposed(windows.form2);
    auto* step = windows.form1.findChild<QPushButton*>("Button3");
    for (auto _ : run) {
        step->click();
        QApplication::processEvents();  // the repaint of what changed
    }
}
BENCHMARK(BM_MainWindowStepWithMemoryWindow)->Unit(benchmark::kMicrosecond);

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts, and memory and registers change all the time.
constexpr char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The whole program with the program loaded and the memory window and the
// debugger window shown.
struct DebuggingSession {
    explicit DebuggingSession(const std::string& program) : windows(*vorn::Application::Current()) {
        windows.Show();
        windows.form1.LoadFile(folder.Write("program.dat", program).string());
        Command("N8")->trigger();             // the memory window
        Command("DebuggerEntry")->trigger();  // the debugger window
        ProcessUntilExposed(windows.form2);
        ProcessUntilExposed(windows.debugger);
    }
    QAction* Command(const char* name) { return windows.form1.findChild<QAction*>(name); }

    const vorn::test_support::TempFolder folder;
    vorn::ProgramWindows windows;
};

// Step from the main window's button with both windows shown: both refreshed,
// marked and repainted. The median of the iterations is the figure to read.
void StepWithDebugger(benchmark::State& run, const std::string& program) {
    DebuggingSession session(program);
    auto* step = session.windows.form1.findChild<QPushButton*>("Button3");
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : run) {
        clock.start();
        step->click();
        QApplication::processEvents();  // the repaint of what changed
        times.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    run.counters["median_us"] = Median(times);
}

// Arbitrary memory: nearly every Step jumps elsewhere, and both windows
// scroll to the new SAK, repainting all their rows and their scroll bars.
void BM_MainWindowStepWithDebugger(benchmark::State& run) {
    StepWithDebugger(run, ArbitraryTestFile());
}
BENCHMARK(BM_MainWindowStepWithDebugger)->Unit(benchmark::kMicrosecond);

// A loop of three cells, as a student's program runs: no window scrolls.
void BM_MainWindowStepWithDebuggerLoop(benchmark::State& run) {
    StepWithDebugger(run, kCountingLoop);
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
    DebuggingSession session(kCountingLoop);
    session.windows.debugger.findChild<QSpinBox*>("SpeedEdit")->setValue(1000);
    QWidget* listing = session.windows.debugger.findChild<QWidget*>("ListingGrid");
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
