/*
 * Runs a task's cases against a program and words the first thing that goes wrong. CheckSubmission
 * calls RunTaskCase for each case, which builds a fresh CaseRun: Prepare loads memory, program and
 * inputs and, for a rerun case, makes the first run; Finish makes the last run and goes through
 * the checks. Inside CaseRun a step that fails stores its text in problem_, and its callers stop
 * at once. Finish is for use only after Prepare returned true.
 */
#include "core/task/task_runner.h"

#include <algorithm>

#include "core/machine/instruction_cycle.h"
#include "core/task/task_place.h"

namespace vorn {
namespace {

std::string WordText(std::int32_t value) {
    return std::to_string(value);
}

// How a message names a cell: its number, and the name it was written with
// when that was a label.
std::string CellName(const TaskPlace& place, std::uint8_t cell, std::size_t index) {
    std::string name = "ячейке " + std::to_string(cell);
    if (place.kind != TaskPlace::Kind::kLabel) return name;
    // For a label, place.cell is an offset from the label, and index is the position in a list or
    // range: ARRAY+1 at index 2 is named ARRAY+3. A negative offset brings its own minus sign from
    // to_string.
    const int offset = place.cell + static_cast<int>(index);
    std::string label = place.label;
    if (offset != 0) label += (offset > 0 ? "+" : "") + std::to_string(offset);
    return name + " (" + label + ")";
}

std::string RegisterOrFlagName(const TaskPlace& place) {
    return (place.kind == TaskPlace::Kind::kFlag ? "флаге " : "регистре ") + place.text;
}

// One case on its own machine.
class CaseRun {
public:
    CaseRun(const Task& task, const TaskCase& c, const TaskProgram& program, std::uint64_t defaultSteps)
        : c_(c), program_(program), limit_(CaseStepLimit(task, c, defaultSteps)) {}

    // Up to the machine before the last run; false with problem_ set.
    bool Prepare() {
        if (!program_.Runs()) return Fail(program_.failure);
        // The order decides who wins a cell: listed memory cells overwrite the random fill, the
        // program's words overwrite both, and the inputs overwrite the program.
        if (c_.randomSeed) FillRandomMemory(state_.Memory, *c_.randomSeed);
        if (!Assign(c_.memory)) return false;
        LoadProgram();
        if (!Assign(c_.inputs)) return false;
        if (!c_.rerun) return true;
        if (!Run()) return false;
        // The memory lines are not applied again, so the second run meets what the first left in
        // memory, apart from the program's words, which are restored, and the inputs, which are
        // set anew.
        LoadProgram();
        return Assign(c_.rerunInputs ? *c_.rerunInputs : c_.inputs);
    }

    CaseResult Finish() {
        CaseResult result;
        // Checks are made only after a run that halted. Points are all or nothing: problem_ left
        // empty means that every check passed.
        if (Run()) Check();
        result.passed = problem_.empty();
        result.points = result.passed ? c_.points : 0;
        result.message = problem_;
        result.executed = executed_;
        return result;
    }

    const MachineState& State() const { return state_; }
    const std::string& Problem() const { return problem_; }

private:
    bool Fail(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    void LoadProgram() {
        for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
            if (const auto& word = program_.image.cells[cell]) state_.Memory[cell] = static_cast<Word>(*word);
        if (program_.image.start) state_.SAK = *program_.image.start;
    }

    // Labels become cells only here, with the labels of this program, so a label that gives no
    // cell fails the case and not the reading of the task.
    std::optional<std::uint8_t> Cell(const TaskPlace& place) {
        std::string problem;
        const auto cell = PlaceCell(place, program_.labels, problem);
        if (!cell) Fail(problem);
        return cell;
    }

    bool Assign(const std::vector<TaskAssignment>& assignments) {
        for (const TaskAssignment& a : assignments) {
            if (a.place.kind == TaskPlace::Kind::kRegister || a.place.kind == TaskPlace::Kind::kFlag) {
                SetPlace(a.place, state_, a.values.front());
                continue;
            }
            const auto cell = Cell(a.place);
            if (!cell) return false;
            if (*cell + a.values.size() > kMemoryCells)
                return Fail("список для «" + a.place.text + "» выходит за последнюю ячейку 255");
            for (std::size_t i = 0; i < a.values.size(); ++i)
                state_.Memory[*cell + i] = static_cast<Word>(static_cast<std::uint16_t>(a.values[i]));
        }
        return true;
    }

    bool Run() {
        // Taken at each run, so Unchanged compares with the machine as it was just before the last
        // run, inputs already set.
        before_ = state_;
        const RunOutcome outcome = RunProgramFor(state_, limit_);
        // executed_ adds up both runs while longestRun_ keeps the larger: runs of 40 and 60
        // commands give 100 and 60, and at-most is held against the 60.
        executed_ += outcome.steps;
        longestRun_ = std::max(longestRun_, outcome.steps);
        ++runs_;
        if (outcome.halted) return true;
        return Fail(Prefix() + "программа не остановилась за " + std::to_string(limit_) + " команд");
    }

    std::string Prefix() const { return c_.rerun && runs_ == 1 ? "при первом запуске: " : ""; }

    void Check() {
        for (const TaskCheck& check : c_.checks)
            if (!Passes(check)) return;
    }

    bool Passes(const TaskCheck& check) {
        switch (check.kind) {
            case TaskCheck::Kind::kEqual:
                return Equal(check);
            case TaskCheck::Kind::kUnchanged:
                return Unchanged(check);
            case TaskCheck::Kind::kHalt:
                return HaltedAt(check);
            case TaskCheck::Kind::kAtMost:
                if (longestRun_ <= check.count) return true;
                return Fail("программа выполнила " + std::to_string(longestRun_) +
                            " команд, а можно не больше " + std::to_string(check.count));
        }
        return true;
    }

    bool Equal(const TaskCheck& check) {
        if (check.place.kind == TaskPlace::Kind::kRegister || check.place.kind == TaskPlace::Kind::kFlag) {
            const std::int32_t actual = PlaceValue(check.place, state_);
            if (SameValue(check.values.front(), actual)) return true;
            return Fail("в " + RegisterOrFlagName(check.place) + " ожидалось " +
                        WordText(check.values.front()) + ", а получилось " + WordText(actual));
        }
        const auto cell = Cell(check.place);
        if (!cell) return false;
        if (*cell + check.values.size() > kMemoryCells)
            return Fail("список для «" + check.place.text + "» выходит за последнюю ячейку 255");
        for (std::size_t i = 0; i < check.values.size(); ++i) {
            const auto at = static_cast<std::uint8_t>(*cell + i);
            const std::int32_t actual = state_.Memory[at];
            // The message shows the expected value cut to 16 bits and read as a Word, the form in
            // which a cell holds it.
            if (!SameValue(check.values[i], actual))
                return Fail("в " + CellName(check.place, at, i) + " ожидалось " +
                            WordText(static_cast<Word>(static_cast<std::uint16_t>(check.values[i]))) +
                            ", а получилось " + WordText(actual));
        }
        return true;
    }

    bool Unchanged(const TaskCheck& check) {
        const auto first = Cell(check.place);
        const auto last = first ? Cell(check.last) : std::nullopt;
        if (!first || !last) return false;
        // at must be wider than a cell number: as uint8 it would wrap from 255 to 0 and never pass
        // a last cell of 255.
        for (unsigned at = *first; at <= *last; ++at) {
            if (state_.Memory[at] == before_.Memory[at]) continue;
            const std::size_t index = at - *first;
            return Fail(CellName(check.place, static_cast<std::uint8_t>(at), index) + " было " +
                        WordText(before_.Memory[at]) + ", а стало " + WordText(state_.Memory[at]) +
                        ": эту ячейку программа менять не должна");
        }
        return true;
    }

    bool HaltedAt(const TaskCheck& check) {
        // A bare halt has nothing more to ask: a run that did not halt never reaches the checks.
        if (!check.hasPlace) return true;
        const auto cell = Cell(check.place);
        if (!cell) return false;
        // SAK is taken as one past the halt command; the cast wraps, so SAK 0 means a halt in cell
        // 255.
        const auto halt = static_cast<std::uint8_t>(state_.SAK - 1);
        if (halt == *cell) return true;
        return Fail("программа остановилась командой в ячейке " + std::to_string(halt) + ", а должна в " +
                    CellName(check.place, *cell, 0));
    }

    const TaskCase& c_;
    const TaskProgram& program_;
    std::uint64_t limit_;
    MachineState state_;
    MachineState before_;
    std::uint64_t executed_ = 0;
    std::uint64_t longestRun_ = 0;
    int runs_ = 0;
    std::string problem_;
};

}  // namespace

std::size_t SubmissionResult::Failed() const {
    return static_cast<std::size_t>(
        std::count_if(cases.begin(), cases.end(), [](const CaseResult& r) { return !r.passed; }));
}

std::uint64_t CaseStepLimit(const Task& task, const TaskCase& c, std::uint64_t defaultSteps) {
    // The nearest limit wins: a case's 200 is used over a task's 5000, and the default only when
    // neither is given.
    return c.maxSteps.value_or(task.maxSteps.value_or(defaultSteps));
}

std::optional<MachineState> CaseStartState(const Task& task, const TaskCase& c, const TaskProgram& program,
                                           std::string& problem, std::uint64_t defaultSteps) {
    CaseRun run(task, c, program, defaultSteps);
    // For a rerun case this state comes after the whole first run. problem is written only on
    // failure.
    if (run.Prepare()) return run.State();
    problem = run.Problem();
    return std::nullopt;
}

CaseResult RunTaskCase(const Task& task, const TaskCase& c, const TaskProgram& program,
                       std::uint64_t defaultSteps) {
    CaseRun run(task, c, program, defaultSteps);
    if (run.Prepare()) return run.Finish();
    CaseResult failed;
    failed.message = run.Problem();
    return failed;
}

SubmissionResult CheckSubmission(const Task& task, const TaskProgram& program, std::uint64_t defaultSteps) {
    SubmissionResult result;
    result.cases.reserve(task.cases.size());
    for (const TaskCase& c : task.cases) {
        result.cases.push_back(RunTaskCase(task, c, program, defaultSteps));
        result.points += result.cases.back().points;
        // maxPoints grows for failed cases too, so a program that cannot run still shows the full
        // total.
        result.maxPoints += c.points;
    }
    return result;
}

std::string StudentMessage(const TaskCase& c, const CaseResult& result) {
    if (result.passed) return "";
    return c.hidden ? "скрытый тест не пройден" : result.message;
}

// The same seed gives the same memory on every machine, since the sums and products are unsigned
// 64-bit and wrap in a defined way; a case with a seed can thus be repeated exactly.
void FillRandomMemory(MemoryArray& memory, std::uint64_t seed) {
    // SplitMix64: one output a cell, its low 16 bits the word.
    std::uint64_t x = seed;
    for (Word& word : memory) {
        x += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        word = static_cast<Word>(static_cast<std::uint16_t>(z));
    }
    // Cell 0 stays 0, as on a machine just switched on: no instruction can
    // write it (a store there writes nothing), and a program that puts no
    // word there is assembled for the M[0] = 0 that every operand without an
    // index cell adds. A case that wants another word there gives it with
    // its memory cells.
    memory[0] = 0;
}

}  // namespace vorn
