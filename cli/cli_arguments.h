#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/machine/instruction_cycle.h"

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
using Command = std::variant<LoadCommand, RunCommand, StepCommand, FindCommand, DisasmCommand>;

// A checked argument list: nothing has run yet.
struct Invocation {
    std::uint64_t maxSteps = kUnbounded;  // bound of each run
    std::vector<Command> commands;
    bool operator==(const Invocation&) const = default;
};

struct HelpRequest {};

// What is wrong with the argument list, in one line for the user.
struct UsageError {
    std::string reason;
};

using ParsedArguments = std::variant<Invocation, HelpRequest, UsageError>;

// Checks the whole argument list (program name excluded) and turns it into
// the commands to run, a request for help, or the reason it is refused.
ParsedArguments ParseArguments(std::span<const std::string_view> args);

// The usage text, every line ended by "\n".
std::string_view UsageText();

}  // namespace vorn
