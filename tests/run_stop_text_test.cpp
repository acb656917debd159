// How a run stopped, in the debugger window's words and in the workbench's
// shorter ones: each stop in both, to the letter.
#include <gtest/gtest.h>

#include <string>

#include "core/emulator/run_stop_text.h"

namespace vorn {
namespace {

TEST(RunStopText, EachStopInTheDebuggersAndTheWorkbenchsWords) {
    const struct {
        RunStop stop;
        std::string debugger, workbench;
    } cases[] = {
        {RunStop::kHalt, "Выполнена команда останова.", "Останов: выполнена команда HLT"},
        {RunStop::kBreakpoint, "Остановлено на точке останова в ячейке 10 (16).",
         "Останов: точка останова в ячейке 10 (16)"},
        {RunStop::kTargetCell, "Достигнута ячейка курсора 10 (16).",
         "Останов: достигнута ячейка курсора 10 (16)"},
        {RunStop::kStepBound, "Выполнение остановлено.", "Останов: выполнение остановлено"},
        {RunStop::kWatchpoint, "Остановлено после записи в ячейку 29 (41) командой из ячейки 0F (15).",
         "Останов: запись в ячейку 29 (41) командой из ячейки 0F (15)"},
    };
    for (const auto& c : cases) {
        const RunReport report{c.stop, 3, 41, 15};
        EXPECT_EQ(RunStopText(report, 16), c.debugger);
        EXPECT_EQ(WorkbenchStopText(report, 16), c.workbench);
    }
}

}  // namespace
}  // namespace vorn
