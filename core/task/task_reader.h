#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/task/task.h"

namespace vorn {

// An error of a task file, where it stands, and its Russian message.
struct TaskError {
    TaskPosition position;
    std::string message;
};

struct TaskReading {
    std::optional<Task> task;  // only when there was no error
    std::vector<TaskError> errors;
};

// Reads the text of a task file (UTF-8; a byte order mark, CR LF line ends
// and a final Ctrl-Z are taken as the loader takes them). Every error of the
// file is listed, in the order of its lines, at most one a line.
TaskReading ReadTask(std::string_view text);

// Reads the task file fileName; a file that cannot be read gives one error at
// line 0 with the system's reason.
TaskReading ReadTaskFile(const std::string& fileName);

// "FILE:LINE:COLUMN: message", as the assembler writes its errors.
std::string TaskErrorLine(const std::string& fileName, const TaskError& error);

}  // namespace vorn
