/*
 * Keeps one task at a time and tries the editor's source against its cases. Open replaces the task
 * only when the text yields one; the other calls work on that task without changing it. Check
 * returns its results without touching the page's machine, while OpenCase moves that machine to a
 * case's start state through EditInto.
 */
#include "web/wasm/page_task.h"

#include "core/task/task_program.h"
#include "core/task/task_reader.h"
#include "core/task/task_runner.h"

namespace vorn {
namespace {

constexpr const char* kProgramName = "program.vasm";

// Brings the emulator to state by hand edits, so that step back can undo them.
void EditInto(Emulator& emulator, const MachineState& state) {
    // Equal cells are skipped, so that only real differences become edits to step back through.
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (emulator.State().Memory[cell] != state.Memory[cell])
            emulator.SetCell(static_cast<std::uint8_t>(cell), state.Memory[cell]);
    const RegisterValues target = RegistersOf(state);
    for (std::size_t i = 0; i < kRegisterCount; ++i) {
        const auto name = static_cast<RegisterName>(i);
        const std::int32_t value = RegisterValue(target, name);
        if (RegisterValue(RegistersOf(emulator.State()), name) != value)
            emulator.SetRegister(name, static_cast<std::uint16_t>(value));
    }
}

}  // namespace

std::string PageTask::Open(const std::string& name, const std::string& text) {
    TaskReading reading = ReadTask(text);
    std::string errors;
    for (const TaskError& error : reading.errors) {
        if (!errors.empty()) errors += '\n';
        errors += TaskErrorLine(name, error);
    }
    if (reading.task) task_ = std::move(reading.task);
    return errors;
}

std::vector<PageCase> PageTask::Check(const std::string& source) const {
    std::vector<PageCase> cases;
    if (!task_) return cases;
    const TaskProgram program = ProgramFromSource(source, kProgramName);
    const SubmissionResult result = CheckSubmission(*task_, program);
    // Results are paired with the task's cases by position, so CheckSubmission has to give them in
    // the task's order.
    for (std::size_t i = 0; i < result.cases.size(); ++i) {
        const CaseResult& c = result.cases[i];
        cases.push_back(
            {task_->cases[i].name, c.passed, c.points, c.passed ? "" : StudentMessage(task_->cases[i], c)});
    }
    return cases;
}

std::string PageTask::OpenCase(std::size_t index, const std::string& source, Emulator& emulator) const {
    if (!task_ || index >= task_->cases.size()) return "Нет такого случая";
    std::string problem;
    const auto start =
        CaseStartState(*task_, task_->cases[index], ProgramFromSource(source, kProgramName), problem);
    // The start state is complete before the first edit, so a case that cannot start leaves the
    // emulator as it was.
    if (!start) return problem;
    EditInto(emulator, *start);
    return {};
}

}  // namespace vorn
