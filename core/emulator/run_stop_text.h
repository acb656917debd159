#pragma once

#include <cstdint>
#include <string>

#include "core/emulator/emulator.h"

namespace vorn {

// How a run stopped, as the debugger window and the page say it: a halt, a
// breakpoint or target cell (sak, where the run stands, labelled as the
// memory window labels it), a watched cell written, or a run stopped short.
std::string RunStopText(const RunReport& report, std::uint8_t sak);

// The same, as the workbench's status line says it, shorter and after
// "Останов: ": "Останов: точка останова в ячейке 16 (22)".
std::string WorkbenchStopText(const RunReport& report, std::uint8_t sak);

}  // namespace vorn
