#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/support/argument_kit.h"

namespace vorn {

// vorn-asm SOURCE [-o OUTPUT] [--listing]: assemble a source into a test file.
// vorn-asm --disassemble FILE [-o SOURCE]: turn a test file into a source.
struct AsmInvocation {
    bool disassemble = false;
    bool listing = false;
    std::string input;
    std::string output;  // the input's name with .dat (or .vasm) when not given
    bool operator==(const AsmInvocation&) const = default;
};

// A request for help and a refused argument list, as every program has them.
using AsmArguments = std::variant<AsmInvocation, HelpRequest, UsageError>;

// Checks the whole argument list (program name excluded).
AsmArguments ParseAsmArguments(std::span<const std::string_view> args);

// The usage text, every line ended by "\n".
std::string_view AsmUsageText();

}  // namespace vorn
