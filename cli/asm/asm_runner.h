#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace vorn {

// Exit statuses of vorn-asm.
enum class AsmExitStatus : int {
    kSuccess = 0,
    kFailure = 1,  // errors in the source, or a file that could not be read or written
    kUsage = 2,    // the argument list was refused; nothing was read or written
    kSystem = 4,   // memory ran out, or the listing or the help could not be written
};

// Runs vorn-asm on args (the program name excluded): the listing and the
// help go to out, the errors to err. Gives the exit status.
int RunAsm(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace vorn
