#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/emulator/emulator.h"
#include "core/machine/machine_state.h"

namespace vorn {

// Appends the state as vorn-cli prints it: the nine register lines of the
// memory window, then one line a cell, 0 to 255: its address label and the
// eight column texts, each after a TAB. Every line ends in "\n".
void AppendStateDump(std::string& out, const MachineState& state);

// Appends one line a cell, from to to: its address label, a TAB, its word as
// six octal digits, a TAB, and its instruction text. Every line ends in "\n".
void AppendDisassembly(std::string& out, const MachineState& state, std::uint8_t from, std::uint8_t to);

// A run's stop at a watchpoint: the cell written and where the writer stands.
struct WatchHit {
    std::uint8_t cell = 0;
    std::uint8_t writer = 0;
};

// An expectation that did not hold.
struct FailedExpectation {
    std::string what;                  // the register, flag, cell or label as written (R1, M32, SUM+1)
    std::optional<std::uint8_t> cell;  // the cell checked; none for a register or flag, or an unknown label
    std::int32_t expected = 0;  // in the form of actual: a word signed where its place holds signed words
    std::optional<std::int32_t> actual;  // none when a label named no cell
    std::string message;                 // the line the runner printed for it
};

// What vorn-cli's JSON dump tells beside the state.
struct DumpSummary {
    std::optional<RunStop> lastStop;               // how the last run or until ended; none before one
    std::optional<WatchHit> watch;                 // where the last run stopped at a watchpoint
    std::optional<RunStatistics> statistics;       // of the last run or until
    std::uint64_t executed = 0;                    // instructions executed by all commands
    std::vector<std::vector<std::uint8_t>> found;  // the cells of each find, in order
    std::uint64_t failedExpectations = 0;
    std::vector<FailedExpectation> failures;  // each failed expectation, in order
    int status = 0;
    std::optional<std::string> file;  // under --each: the file the commands ran for
};

// Appends the state and the summary as one JSON object on one line: the
// registers RA, PC, SAK, RS, RK, R1, R2 and RP, the flags C, Z and S (0 or
// 1), "memory" (the 256 words, signed), "halted" (whether the last run
// executed a halt), "stop" ("halt", "step-limit", "breakpoint", "cell",
// "watch" or null), "watch" (the cell and the writer's address, or null),
// "statistics" (of the last run: "instructions" and "operations", a count
// for each mnemonic; or null), "executed", "found", "failed_expectations",
// "failures" (each failed expectation: "what", "cell", "expected", "actual"
// and "message") and "status"; under --each the file's name
// (AppendJsonFileName) first.
void AppendJsonDump(std::string& out, const MachineState& state, const DumpSummary& summary);

// Appends the summary of one file under --each as one JSON object on one
// line: the file's name (AppendJsonFileName), "executed",
// "failed_expectations", "failures" and "status".
void AppendJsonSummary(std::string& out, const DumpSummary& summary);

}  // namespace vorn
