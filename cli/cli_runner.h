#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace vorn {

// Exit statuses of vorn-cli.
enum class ExitStatus : int {
    kSuccess = 0,
    kOperationError = 1,     // a load or search refused, with its message
    kUsage = 2,              // the argument list was refused; nothing ran
    kStepLimit = 3,          // a run reached --max-steps without a halt
    kUnhandledError = 4,     // any other error, e.g. a read failure
    kExpectationFailed = 5,  // an expect command found another value
};

// Runs vorn-cli on args (the program name excluded): checks the whole list,
// executes the commands on one machine state that starts all zero, and
// writes the results to out and the messages to err. Gives the exit status.
// Standard input is read only for the list of "--each-from -".
int RunCli(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err);
// The same with std::cin as standard input.
int RunCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace vorn
