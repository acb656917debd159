#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/machine/machine_state.h"
#include "core/task/task.h"

namespace vorn {

// A register, flag or cell name as a task file (and vorn-cli) writes it:
// RA, PC, SAK, RS, RK, R1, R2, RP, the flags C, Z and S, a cell M0 to M255,
// or a label, each optionally followed by +N or -N for a cell. Register,
// flag and cell names win over a label of the same name. Nothing, with
// problem set, for a text that is none of these.
std::optional<TaskPlace> ParseTaskPlace(std::string_view text, std::string& problem);

// A value as a task file writes it: decimal, or octal with a leading 0,
// optionally with a minus sign; from -32768 to 65535.
std::optional<std::int32_t> TaskValue(std::string_view text);

// Why value does not fit the place ("" when it fits): 16-bit words take
// -32768 to 65535, RA, PC and SAK 0 to 255, RP 0 to 7, flags 0 or 1.
std::string ValueProblem(const TaskPlace& place, std::int32_t value);

// The label named name (compared without regard to case), if the program has
// it.
const ProgramLabel* FindLabel(const std::vector<ProgramLabel>& labels, std::string_view name);

// The cell a place names, given the program's labels; nothing, with problem
// set, for a label the program lacks (or for a register or flag).
std::optional<std::uint8_t> PlaceCell(const TaskPlace& place, const std::vector<ProgramLabel>& labels,
                                      std::string& problem);

// A register or flag's value in state: unsigned, except R1 and R2.
std::int32_t PlaceValue(const TaskPlace& place, const MachineState& state);

// Sets a register or flag of state.
void SetPlace(const TaskPlace& place, MachineState& state, std::int32_t value);

// Whether actual is what a check of value expects: 16-bit words are compared
// as bit patterns (-1 is 65535).
bool SameValue(std::int32_t expected, std::int32_t actual);

}  // namespace vorn
