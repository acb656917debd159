#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Where something stands in a task file: 1-based line and column (in
// characters).
struct TaskPosition {
    std::size_t line = 0;
    std::size_t column = 0;
    bool operator==(const TaskPosition&) const = default;
};

// A register, a flag or a cell that a task file names: a cell by number
// (M48) or by a label of the program (MAX, ARRAY+3), which is known only once
// the program is.
struct TaskPlace {
    enum class Kind { kRegister, kFlag, kCell, kLabel };
    Kind kind = Kind::kCell;
    int index = 0;      // the register (RegisterName order) or flag (0 C, 1 Z, 2 S)
    int cell = 0;       // kCell: the cell; kLabel: the offset from the label
    std::string label;  // kLabel: the label's name as written
    std::string text;   // as written, for messages
    TaskPosition position;
    bool operator==(const TaskPlace&) const = default;
};

// Values given to a place: one for a register or a flag, a list for the cells
// from a cell on.
struct TaskAssignment {
    TaskPlace place;
    std::vector<std::int32_t> values;
    bool operator==(const TaskAssignment&) const = default;
};

// One check of a case, made after its last run.
struct TaskCheck {
    enum class Kind {
        kEqual,      // the place (and the cells after it) holds the values
        kUnchanged,  // the cells from place to last keep their words from before the first run
        kHalt,       // the run ended by a halt, at place when hasPlace
        kAtMost,     // each run executed at most count instructions
    };
    Kind kind = Kind::kEqual;
    TaskPlace place;
    TaskPlace last;  // kUnchanged: the last cell of the range (the same as place for one cell)
    bool hasPlace = false;
    std::vector<std::int32_t> values;
    std::uint64_t count = 0;
    TaskPosition position;
    bool operator==(const TaskCheck&) const = default;
};

// One case: the machine it starts on, the inputs set after the program is
// loaded, the checks, and what it is worth.
struct TaskCase {
    std::string name;
    TaskPosition position;
    int points = 1;
    bool hidden = false;
    std::optional<std::uint64_t> maxSteps;                   // the case's own step limit
    std::optional<std::uint64_t> randomSeed;                 // memory filled from this seed before the load
    std::vector<TaskAssignment> memory;                      // cells set before the load
    std::vector<TaskAssignment> inputs;                      // set after the load, before the first run
    bool rerun = false;                                      // the program loaded and run a second time
    std::optional<std::vector<TaskAssignment>> rerunInputs;  // for the second run; else the first's
    std::vector<TaskCheck> checks;
    bool operator==(const TaskCase&) const = default;
};

// A task file: what the student reads, the cases, and the step limit of
// every case that sets none.
struct Task {
    std::string title;
    std::string statement;
    std::optional<std::uint64_t> maxSteps;
    std::vector<TaskCase> cases;
    bool operator==(const Task&) const = default;

    int MaxPoints() const {
        int sum = 0;
        for (const TaskCase& c : cases) sum += c.points;
        return sum;
    }
};

// The step limit of a case whose task sets none, so that no case runs
// forever.
inline constexpr std::uint64_t kDefaultTaskSteps = 100000;

}  // namespace vorn
