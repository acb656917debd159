// One Step as the main window does it, with the memory window shown: the
// instruction, the row selection, the refresh and the repaint that follows;
// and the same from the main window's Step button, through the emulator (its
// history and the marks of what changed). Offscreen unless QT_QPA_PLATFORM
// says otherwise.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QWindow>
#include <cstdio>
#include <string>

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
