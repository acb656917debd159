// One Step as the main window does it, with the memory window shown: the
// instruction, the row selection, the refresh and the repaint that follows.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QStyledItemDelegate>
#include <QWindow>

#include "core/machine/instruction_cycle.h"
#include "core/machine/machine_state.h"
#include "tests/support/machine_states.h"
#include "ui/Unit2.h"

namespace {

// Memory of arbitrary words: every kind of instruction runs, and every row
// shows texts of its own.
vorn::MachineState ArbitraryProgram() {
    return vorn::test_support::RandomProgram(20241);
}

void ShowAndWait(QWidget& window) {
    window.show();
    while (!window.windowHandle()->isExposed()) {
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
    ShowAndWait(form);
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
