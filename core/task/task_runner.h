#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/machine/machine_state.h"
#include "core/task/task.h"
#include "core/task/task_program.h"

namespace vorn {

// How one case ended.
struct CaseResult {
    bool passed = false;
    int points = 0;              // the case's points when passed, else 0
    std::string message;         // the first check that failed, in words a student understands
    std::uint64_t executed = 0;  // instructions executed, every run of the case together
};

// Every case of a task on one submission, in the task's order.
struct SubmissionResult {
    std::vector<CaseResult> cases;
    int points = 0;
    int maxPoints = 0;
    bool AllPassed() const { return points == maxPoints && Failed() == 0; }
    std::size_t Failed() const;
};

// The step limit of a case: its own, else the task's, else defaultSteps.
std::uint64_t CaseStepLimit(const Task& task, const TaskCase& c,
                            std::uint64_t defaultSteps = kDefaultTaskSteps);

// The machine of a case right before its last run (the second one when it
// runs the program again): the start memory, the program loaded, the inputs
// set. Nothing, with problem set, when a label is missing, the program does
// not run or a first run of two does not halt.
std::optional<MachineState> CaseStartState(const Task& task, const TaskCase& c, const TaskProgram& program,
                                           std::string& problem,
                                           std::uint64_t defaultSteps = kDefaultTaskSteps);

// Runs one case on a machine of its own.
CaseResult RunTaskCase(const Task& task, const TaskCase& c, const TaskProgram& program,
                       std::uint64_t defaultSteps = kDefaultTaskSteps);

// Runs every case of task on program, each on its own machine.
SubmissionResult CheckSubmission(const Task& task, const TaskProgram& program,
                                 std::uint64_t defaultSteps = kDefaultTaskSteps);

// What a student sees of a failed case: its message, or for a hidden case
// only that it failed.
std::string StudentMessage(const TaskCase& c, const CaseResult& result);

// Memory filled from a seed: the same words for the same seed everywhere;
// cell 0 stays 0.
void FillRandomMemory(MemoryArray& memory, std::uint64_t seed);

}  // namespace vorn
