#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/emulator/emulator.h"
#include "core/task/task.h"

namespace vorn {

// One case of a check as the page lists it.
struct PageCase {
    std::string name;
    bool passed = false;
    int points = 0;
    std::string message;  // what a student sees of a failed case
};

// The task that the page has open, checked on the editor's source.
class PageTask {
public:
    // Reads a task file; its errors, one a line, when it has any (and then
    // the task open before stays).
    std::string Open(const std::string& name, const std::string& text);
    bool IsOpen() const { return task_.has_value(); }
    const Task& Current() const { return *task_; }

    // Runs every case on the source, each on a machine of its own.
    std::vector<PageCase> Check(const std::string& source) const;

    // Puts a case's machine, right before its run, into emulator, which has
    // the source loaded: every word and register that differs is set by hand
    // edits. The problem when the case cannot start.
    std::string OpenCase(std::size_t index, const std::string& source, Emulator& emulator) const;

private:
    std::optional<Task> task_;
};

}  // namespace vorn
