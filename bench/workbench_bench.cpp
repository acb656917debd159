// The workbench, offscreen: the check of the largest valid source (all 256
// words in about 2,000 lines with comments) with its marks, a keystroke in
// that source with its colouring and repaint, and Step with the workbench,
// the memory window and the debugger window shown, and with the workbench
// alone beside the main window (its own share). The medians are the figures
// to read; each case states its target in its label:
//   BM_CheckLargestSource        median_us <= 5000 (5 ms)
//   BM_KeystrokeInLargestSource  median_us <= 16000 (16 ms)
//   BM_StepWithWorkbenchLoop     median_us <= 1000 (1 ms), a loop as a
//     student's program runs
//   BM_StepWithWorkbench         no target: the largest source, past its halt,
//     every window scrolling at almost every Step; it shows what the scrolls
//     add, as the sweep of ui_step_bench does
//   BM_StepWithWorkbenchAlone, BM_StepWithWorkbenchAloneLoop: no target, the
//     workbench's share of the two cases above
// The targets hold on the machine they were set on; the instructions per
// iteration (scripts/bench_instructions.sh) compare a change on any machine.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/window_timing.h"
#include "tests/support/private_home.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/program_windows.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace {

// The targets, each the median of its case.
constexpr char kCheckTarget[] = "target: median_us <= 5000";
constexpr char kKeystrokeTarget[] = "target: median_us <= 16000";
constexpr char kStepTarget[] = "target: median_us <= 1000";
constexpr char kScrollingStepTarget[] =
    "target: none, the loop's with every window scrolling at almost every Step";
constexpr char kShareTarget[] = "target: none, the workbench's share of the case with all shown";

using vorn::bench::Median;
using vorn::bench::ProcessUntilExposed;
using vorn::bench::TimeIterations;

// 256 words, each on a line of its own with a comment, between blocks of
// comment lines: about 2,000 lines.
std::string LargestSource() {
    std::string source = "; наибольшая программа: все 256 ячеек\n.START MAIN\n.BASE 1, TABLE\n";
    source += ".ORG 8\nMAIN:   LD R1, SUM        ; сумма\nLOOP:   ADD R1, TABLE(2)  ; элемент\n";
    source += "        HLT               ; конец\n";
    for (int cell = 11; cell < 256; ++cell) {
        for (int i = 0; i < 7; ++i)
            source += "; пояснение к ячейке " + std::to_string(cell) + ", строка " + std::to_string(i) + "\n";
        if (cell == 11) source += "SUM:    .WORD 0\nTABLE:\n";
        if (cell > 12)
            source +=
                "        .WORD " + std::to_string(cell * 37) + "   ; число " + std::to_string(cell) + "\n";
    }
    return source;
}

struct WorkbenchSession {
    explicit WorkbenchSession(const std::string& source = LargestSource())
        : windows(*vorn::Application::Current()) {
        windows.Show();
        const std::string path = folder.Write("program.vasm", source).string();
        workbench = windows.form1.OpenWorkbench(QString::fromStdString(path));
        ProcessUntilExposed(*workbench);
    }
    const vorn::test_support::TempFolder folder;
    vorn::ProgramWindows windows;
    vorn::WorkbenchWindow* workbench = nullptr;
};

void BM_CheckLargestSource(benchmark::State& run) {
    WorkbenchSession session;
    if (session.workbench->Editor()->blockCount() < 1900) run.SkipWithError("the source is too short");
    run.SetLabel(kCheckTarget);
    TimeIterations(run, [&] {
        session.workbench->CheckNow();
        QApplication::processEvents();
    });
}
BENCHMARK(BM_CheckLargestSource)->Unit(benchmark::kMicrosecond);

// A letter typed and taken back in the middle of the source: the colouring
// of its line, the repaint.
void BM_KeystrokeInLargestSource(benchmark::State& run) {
    WorkbenchSession session;
    vorn::SourceEditor* editor = session.workbench->Editor();
    editor->GoTo(1000, 1);
    run.SetLabel(kKeystrokeTarget);
    bool type = true;
    TimeIterations(run, [&] {
        QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                        type ? QStringLiteral("x") : QString());
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
        type = !type;
    });
}
BENCHMARK(BM_KeystrokeInLargestSource)->Unit(benchmark::kMicrosecond);

// A loop as a student's program runs: it adds 1 to a cell for ever, and no
// window scrolls.
constexpr char kCountingLoop[] =
    "; счёт в цикле\n.START MAIN\n.ORG 8\nMAIN:   LD R1, ONE\nLOOP:   ADD R1, ONE   ; R1 := R1 + 1\n"
    "        ST R1, SUM\n        JMP LOOP\nONE:    .WORD 1\nSUM:    .WORD 0\n";

// Step from the main window with the workbench shown, the source loaded from
// the workbench, and with the memory window and the debugger window shown too
// when others is set; labelled with its target. The split counters: the
// command with the windows' refresh, and the repaint after it.
void StepWithWorkbench(benchmark::State& run, const std::string& source, const char* target,
                       bool others = true) {
    WorkbenchSession session(source);
    session.workbench->AssembleAndLoad();
    if (others) {
        session.windows.form1.findChild<QAction*>("N8")->trigger();
        session.windows.form1.findChild<QAction*>("DebuggerEntry")->trigger();
        ProcessUntilExposed(session.windows.form2);
        ProcessUntilExposed(session.windows.Debugger());
    }
    run.SetLabel(target);
    auto* step = session.windows.form1.findChild<QPushButton*>("Button3");
    std::vector<double> commands, repaints;
    QElapsedTimer part;
    TimeIterations(run, [&] {
        part.start();
        step->click();
        commands.push_back(double(part.nsecsElapsed()) / 1000);
        part.start();
        QApplication::processEvents();
        repaints.push_back(double(part.nsecsElapsed()) / 1000);
    });
    run.counters["command_us"] = Median(commands);
    run.counters["repaint_us"] = Median(repaints);
}

// The largest source: past its halt, Step goes on through its words, which
// read as instructions; every window scrolls to a new SAK at almost every step.
void BM_StepWithWorkbench(benchmark::State& run) {
    StepWithWorkbench(run, LargestSource(), kScrollingStepTarget);
}
BENCHMARK(BM_StepWithWorkbench)->Unit(benchmark::kMicrosecond);

void BM_StepWithWorkbenchLoop(benchmark::State& run) {
    StepWithWorkbench(run, kCountingLoop, kStepTarget);
}
BENCHMARK(BM_StepWithWorkbenchLoop)->Unit(benchmark::kMicrosecond);

// The workbench's own share: the same Steps with only the main window and the
// workbench shown.
void BM_StepWithWorkbenchAlone(benchmark::State& run) {
    StepWithWorkbench(run, LargestSource(), kShareTarget, false);
}
BENCHMARK(BM_StepWithWorkbenchAlone)->Unit(benchmark::kMicrosecond);

void BM_StepWithWorkbenchAloneLoop(benchmark::State& run) {
    StepWithWorkbench(run, kCountingLoop, kShareTarget, false);
}
BENCHMARK(BM_StepWithWorkbenchAloneLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vorn::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
