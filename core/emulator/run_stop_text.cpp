/*
 * Turns the report of a stopped run into one line of text, in two wordings that tell the same stop
 * kinds apart. For a breakpoint or target cell the address comes from sak; for a watched cell both
 * addresses come from the report and sak is not used. Neither switch has a default label, so a
 * compiler that warns of unhandled enumerators points at both when a stop kind is added.
 */
#include "core/emulator/run_stop_text.h"

#include "core/text/debugging_text.h"
#include "core/text/memory_text.h"
#include "core/text/window_text.h"

namespace vorn {

std::string RunStopText(const RunReport& report, std::uint8_t sak) {
    switch (report.stop) {
        case RunStop::kHalt:
            return std::string(kHaltStopText);
        case RunStop::kBreakpoint:
            return BreakpointStopText(AddressLabel(sak));
        case RunStop::kTargetCell:
            return TargetCellStopText(AddressLabel(sak));
        case RunStop::kWatchpoint:
            return WatchStopText(report.cell, report.writer);
        // Breaks out instead of returning, so that the final return also covers a value outside
        // the enumeration.
        case RunStop::kStepBound:
            break;
    }
    return std::string(kRunStoppedText);
}

std::string WorkbenchStopText(const RunReport& report, std::uint8_t sak) {
    const std::string stop = "Останов: ";
    switch (report.stop) {
        case RunStop::kHalt:
            return stop + "выполнена команда HLT";
        case RunStop::kBreakpoint:
            return stop + "точка останова в ячейке " + AddressLabel(sak);
        case RunStop::kTargetCell:
            return stop + "достигнута ячейка курсора " + AddressLabel(sak);
        case RunStop::kWatchpoint:
            return stop + "запись в ячейку " + AddressLabel(report.cell) + " командой из ячейки " +
                   AddressLabel(report.writer);
        case RunStop::kStepBound:
            break;
    }
    return stop + "выполнение остановлено";
}

}  // namespace vorn
