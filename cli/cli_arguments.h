#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/machine/instruction_cycle.h"
#include "core/machine/registers.h"
#include "core/support/argument_kit.h"
#include "core/task/task.h"

namespace vorn {

// The commands of vorn-cli, one value a command, in the order given.
struct LoadCommand {
    std::string file;
    bool operator==(const LoadCommand&) const = default;
};
struct RunCommand {
    bool operator==(const RunCommand&) const = default;
};
struct StepCommand {
    std::uint64_t count = 1;
    bool operator==(const StepCommand&) const = default;
};
struct FindCommand {
    int base = 10;
    std::string text;
    std::uint8_t start = 0;
    bool operator==(const FindCommand&) const = default;
};
struct DisasmCommand {
    std::uint8_t from = 0;
    std::uint8_t to = 255;
    bool operator==(const DisasmCommand&) const = default;
};
struct BackCommand {
    std::uint64_t count = 1;
    bool operator==(const BackCommand&) const = default;
};
struct BreakCommand {
    std::uint8_t cell = 0;
    bool operator==(const BreakCommand&) const = default;
};
struct UntilCommand {
    std::uint8_t cell = 0;
    bool operator==(const UntilCommand&) const = default;
};

// A cell named by a label of the program (SUM, ARRAY+2): which cell it is
// is known only once the program is loaded. None where a cell is named by
// its number.
using LabelledCell = std::optional<TaskPlace>;

// What an expectation checks: a register, a flag of RP or a cell.
struct Checked {
    enum class Kind : std::uint8_t { kRegister, kFlag, kCell };
    Kind kind = Kind::kCell;
    std::uint8_t index = 0;  // a register's RegisterName, a flag's place in kFlags

    static constexpr Checked Register(RegisterName name) {
        return {Kind::kRegister, static_cast<std::uint8_t>(name)};
    }
    static constexpr Checked Flag(std::size_t place) {
        return {Kind::kFlag, static_cast<std::uint8_t>(place)};
    }
    static constexpr Checked Cell() { return {}; }

    constexpr bool IsCell() const { return kind == Kind::kCell; }
    constexpr RegisterName Name() const { return static_cast<RegisterName>(index); }
    bool operator==(const Checked&) const = default;
};
struct ExpectCommand {
    Checked what = Checked::Register(RegisterName::kR1);
    std::uint8_t cell = 0;              // the cell, for kCell
    std::int32_t value = 0;             // within what the register, flag or cell can hold
    std::string text;                   // the argument as written, WHAT=VALUE
    LabelledCell label = std::nullopt;  // for kCell: the label that names the cell instead of cell
    bool operator==(const ExpectCommand&) const = default;
};

// A hand edit: the same names and values as an expectation; a flag sets
// or clears its bit of RP.
struct SetCommand {
    Checked what = Checked::Register(RegisterName::kR1);
    std::uint8_t cell = 0;
    std::int32_t value = 0;
    std::string text;
    LabelledCell label = std::nullopt;
    bool operator==(const SetCommand&) const = default;
};
struct WatchCommand {
    std::uint8_t cell = 0;
    LabelledCell label = std::nullopt;
    bool operator==(const WatchCommand&) const = default;
};
// Back to the last writer of a cell, or of R1, R2 or RP (what as in
// Checked, the cell for kCell).
struct BackToWriteCommand {
    Checked what = Checked::Cell();
    std::uint8_t cell = 0;
    LabelledCell label = std::nullopt;
    bool operator==(const BackToWriteCommand&) const = default;
};

using Command =
    std::variant<LoadCommand, RunCommand, StepCommand, FindCommand, DisasmCommand, BackCommand, BreakCommand,
                 UntilCommand, ExpectCommand, SetCommand, WatchCommand, BackToWriteCommand>;

// The file name that a load of the command list of --each takes as the
// file in turn.
inline constexpr std::string_view kEachFile = "{}";

// The step bound of each run under --each when --max-steps gives none.
inline constexpr std::uint64_t kEachStepLimit = 10'000'000;

// A checked argument list: nothing has run yet.
struct Invocation {
    std::uint64_t maxSteps = kUnbounded;  // bound of each run
    std::vector<Command> commands;
    bool json = false;                    // the dump as one JSON object
    bool trace = false;                   // one line per executed instruction
    std::string traceFile;                // where the trace goes; empty: stdout
    std::vector<std::string> eachFiles;   // --each: the files, one fresh machine each
    std::optional<std::string> eachFrom;  // --each-from: the file that lists them; "-" standard input
    bool dumps = false;                   // --each: a dump after each summary line
    bool operator==(const Invocation&) const = default;

    // Whether the commands run once per file.
    bool Each() const { return !eachFiles.empty() || eachFrom.has_value(); }
};

// The name of --each-from that stands for standard input.
inline constexpr std::string_view kStandardInputName = "-";

using ParsedArguments = std::variant<Invocation, HelpRequest, UsageError>;

// Checks the whole argument list (program name excluded) and turns it into
// the commands to run, a request for help, or the reason it is refused.
ParsedArguments ParseArguments(std::span<const std::string_view> args);

// The usage text, every line ended by "\n".
std::string_view UsageText();

}  // namespace vorn
