// The sample tasks under examples/tasks: each passes its own solution and
// catches the usual wrong ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/task/task_reader.h"
#include "core/task/task_runner.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Built from a path fixed at compile time, so the tests do not depend on the working directory.
const fs::path kTasks = fs::path(VORN_SOURCE_DIR) / "examples" / "tasks";

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error here.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each reading error becomes a test failure with the sample's name and line. If no task came out,
// the caller still gets an empty Task and goes on, so one broken sample does not hide the results
// of the others.
Task ReadSample(const std::string& name) {
    const TaskReading reading = ReadTaskFile((kTasks / (name + ".vtask")).string());
    for (const TaskError& e : reading.errors)
        ADD_FAILURE() << name << ':' << e.position.line << ": " << e.message;
    return reading.task.value_or(Task{});
}

std::string Solution(const std::string& name) {
    return ReadAll(kTasks / (name + ".vasm"));
}

// text with every from replaced by to; from must be there.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    // A solution that was reworded or respaced no longer contains from, and would come back
    // unedited, as a correct program posing as a wrong one. This check names the missing text
    // instead.
    EXPECT_NE(text.find(from), std::string::npos) << from;
    // The search goes on behind the inserted text, because to may contain from: the clobbered
    // input of "sum" puts a line before "LD     R2, INDEX" and keeps that line. Searching again
    // from at would find it without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each name stands for a pair of files in kTasks, the task in .vtask and its solution in .vasm, so
// a new name needs both.
const char* const kSamples[] = {"sum", "max", "mult", "sort", "bits"};

TEST(SampleTasks, EachPassesItsSolutionWithHiddenCasesBeside) {
    // The copy into a std::string is what lets name + ".vasm" join text; the array holds plain
    // character pointers.
    for (const std::string name : kSamples) {
        const Task task = ReadSample(name);
        EXPECT_FALSE(task.statement.empty()) << name;
        const SubmissionResult result =
            CheckSubmission(task, ProgramFromSource(Solution(name), name + ".vasm"));
        // The results carry no name of their own in the message, so the case name is taken from
        // task.cases at the same index: the two lists must be in the same order.
        for (std::size_t i = 0; i < result.cases.size(); ++i)
            EXPECT_TRUE(result.cases[i].passed)
                << name << ": " << task.cases[i].name << ": " << result.cases[i].message;
        // One hidden case is enough for a sample to pass this check.
        bool hidden = false;
        for (const TaskCase& c : task.cases) hidden = hidden || c.hidden;
        EXPECT_TRUE(hidden) << name;
    }
}

// A program with one known mistake. The flaw only labels failure messages, whereas failingCase is
// compared with the case names of the task and must match them exactly.
struct WrongSolution {
    const char* task;
    const char* flaw;
    std::string source;
    const char* failingCase;  // a case that must catch it
};

// Built on call, since most entries are edits of the solutions read from disk.
std::vector<WrongSolution> WrongSolutions() {
    const std::string max = Solution("max"), sum = Solution("sum"), mult = Solution("mult");
    const std::string sort = Solution("sort"), bits = Solution("bits");
    // Entries are either whole programs that store a ready answer, such as 42 for 6 and 7 in
    // "mult", or the sample's solution with a small edit, such as a COUNT of 9 instead of 10 in
    // "sum". The edits match the .vasm text to the space, so reformatting a solution means
    // changing them here too.
    return {
        {"max", "a constant stored by hand",
         ".BASE 3, MAX\n.START 16\n.ORG 16\nLD R1, NINE\nST R1, MAX\nHLT\n.ORG 32\nMAX: .WORD 0\nNINE: .WORD "
         "9\n"
         ".ORG 48\nARRAY: .WORD 3, 1, 4, 1, 5, 9, 2, 6, 5, 3\n",
         "Другие числа"},
        {"max", "off by one", Edited(max, "COUNT:  .WORD  10", "COUNT:  .WORD  9"), "Наибольшее в конце"},
        {"max", "overflow in the comparison",
         Edited(max, "        JS     NEGITEM\n", "        JMP    COMPARE\n"), "Крайние значения"},
        {"max", "starts from zero", Edited(max, "LD     R1, ARRAY        ;", "LD     R1, ZERO         ;"),
         "Все отрицательные"},
        {"max", "works only on a fresh machine",
         Edited(Edited(max, "        .BASE  2, 0             ; индекс элемента\n", ""),
                "        ST     R1, INDEX        ; индекс 0: программа работает и второй раз\n", ""),
         "Второй запуск"},
        {"sum", "a constant stored by hand",
         ".START 16\n.ORG 16\nHLT\n.ORG 32\nSUM: .WORD 55\n.ORG 48\nARRAY: .WORD 0\n", "Отрицательные числа"},
        {"sum", "off by one", Edited(sum, "COUNT:  .WORD  10", "COUNT:  .WORD  9"), "Последний элемент"},
        {"sum", "works only on a fresh machine",
         Edited(sum, "MAIN:   LD     R1, ZERO\n        ST     R1, INDEX\n",
                "MAIN:   LD     R2, ZERO\n        ST     R2, INDEX\n"),
         "Второй запуск"},
        {"sum", "a clobbered input",
         Edited(sum, "        LD     R2, INDEX\n",
                "        ST     R1, ARRAY(INDEX)\n        LD     R2, INDEX\n"),
         "Отрицательные числа"},
        {"mult", "a constant stored by hand",
         ".START 16\n.ORG 16\nHLT\n.ORG 32\nA: .WORD 6\nB: .WORD 7\nPROD: .WORD 42\n", "Другие числа"},
        {"mult", "a clobbered input", Edited(mult, "R2, COUNT", "R2, B"), "Другие числа"},
        {"mult", "off by one",
         Edited(mult, "        LD     R1, ZERO\nNEXT:", "        LD     R1, FACTOR\nNEXT:"),
         "Пример из условия"},
        {"sort", "a constant stored by hand",
         ".START 16\n.ORG 16\nHLT\n.ORG 48\nARRAY: .WORD -7, -3, 0, 1, 2, 4, 5, 8\n", "Обратный порядок"},
        {"sort", "overflow in the comparison",
         Edited(sort, "        CALL   LESS             ; R1 < 0, когда X < Y\n",
                "        LD     R1, X\n        SUB    R1, Y\n"),
         "Повторы и края"},
        {"sort", "off by one", Edited(sort, "COUNT:  .WORD  8", "COUNT:  .WORD  7"), "Наименьшее в конце"},
        {"sort", "past the end", Edited(sort, "COUNT:  .WORD  8", "COUNT:  .WORD  9"), "Повторы и края"},
        {"bits", "a constant stored by hand",
         ".START 16\n.ORG 16\nHLT\n.ORG 48\nWORD: .WORD 0\nONES: .WORD 6\n", "Одна единица"},
        {"bits", "the sign bit forgotten", Edited(bits, "        JS     NEGATIVE\n", ""), "Знаковый разряд"},
        {"bits", "a clobbered input", Edited(bits, "R1, WORK", "R1, WORD"), "Одна единица"},
    };
}

// Asks three things of each entry: the program runs, the submission as a whole fails, and the
// named case is among those that failed.
TEST(SampleTasks, CatchTheUsualWrongSolutions) {
    for (const WrongSolution& wrong : WrongSolutions()) {
        const Task task = ReadSample(wrong.task);
        const TaskProgram program = ProgramFromSource(wrong.source, "wrong.vasm");
        // Without this, a program that an edit left unable to run could fail the cases for that
        // reason and seem to be caught for its flaw.
        EXPECT_TRUE(program.Runs()) << wrong.task << ", " << wrong.flaw << ": " << program.failure;
        const SubmissionResult result = CheckSubmission(task, program);
        EXPECT_FALSE(result.AllPassed()) << wrong.task << ", " << wrong.flaw;
        // Failing somewhere is not enough: the case meant for this flaw has to fail. The flag also
        // stays false when no case bears the name, so renaming a case in a task shows up here.
        bool caught = false;
        for (std::size_t i = 0; i < task.cases.size(); ++i)
            caught = caught || (task.cases[i].name == wrong.failingCase && !result.cases[i].passed);
        EXPECT_TRUE(caught) << wrong.task << ", " << wrong.flaw << ": not caught by " << wrong.failingCase;
    }
}

// The teacher's page of the guide shows a whole task in at most 30 lines: the
// one it shows reads as it stands.
TEST(SampleTasks, TheGuidesTaskReadsAndFitsInThirtyLines) {
    const std::string page = ReadAll(fs::path(VORN_SOURCE_DIR) / "docs" / "guide" / "tasks_teacher.md");
    // The task is taken from the first bare fence whose next line starts with "; ", so an example
    // placed earlier on the page in that form would be checked instead.
    const std::size_t begin = page.find("```\n; ");
    // Has to stop the test: begin + 4 below would wrap round to 3 if nothing was found.
    ASSERT_NE(begin, std::string::npos);
    // Starting 4 characters on, past the three backticks and the line break, keeps the opening
    // fence from matching as the closing one. With begin 100 and end 500 the task is the 396
    // characters from 104.
    const std::size_t end = page.find("```", begin + 4);
    const std::string task = page.substr(begin + 4, end - begin - 4);
    // The closing fence stands on its own line, so each line of the task ends in a counted line
    // break.
    EXPECT_LE(std::count(task.begin(), task.end(), '\n'), 30);
    const TaskReading reading = ReadTask(task);
    // Only the first reading error is shown, and the list is checked for being empty before it is
    // indexed.
    EXPECT_TRUE(reading.task.has_value()) << (reading.errors.empty() ? "" : reading.errors[0].message);
}

}  // namespace
}  // namespace vorn
