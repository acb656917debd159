#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace vorn {

// Whether the argument list asks for the check of a task: the first argument
// that is no option is "check".
bool IsTaskCheck(std::span<const std::string_view> args);

// vorn-cli [--json | --csv] [--max-steps N] [--jobs N] check TASK FILE...:
// every file through every case of the task; the report to out, the
// messages to err. Gives the exit status: 0 every case of every file passed,
// 5 some failed, 1 the task file could not be read or has errors, 2 a wrong
// command line, 4 the report could not be written.
int RunTaskCheck(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace vorn
