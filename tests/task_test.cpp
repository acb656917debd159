// Task files: reading them, with every error where it stands, and running a
// program through their cases, each on a machine of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/asm/assemble_file.h"
#include "core/asm/assembler.h"
#include "core/asm/debug_info.h"
#include "core/asm/source_file.h"
#include "core/asm/test_file_writer.h"
#include "core/task/task_reader.h"
#include "core/task/task_runner.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

// Turns task text that ought to be valid into a Task. Each reading error becomes a non-fatal
// failure with its line and column, so a slip in a test's own text shows up where it stands. The
// test then goes on with a default Task.
Task Read(std::string_view text) {
    TaskReading reading = ReadTask(text);
    for (const TaskError& e : reading.errors)
        ADD_FAILURE() << e.position.line << ':' << e.position.column << ": " << e.message;
    return reading.task.value_or(Task{});
}

// Assembles source text from memory under the name p.vasm. A source that does not assemble is
// reported with its failure text, but the program is still returned and the test goes on.
TaskProgram Assembled(std::string_view source) {
    TaskProgram program = ProgramFromSource(source, "p.vasm");
    EXPECT_TRUE(program.Runs()) << program.failure;
    return program;
}

// The text mixes what a task file may hold: a byte order mark, both kinds of line end, comments,
// and max-steps for the task and for a case. The second case is left almost bare, to show the
// defaults.
TEST(TaskReader, ReadsEveryPartOfATask) {
    const Task task = Read(
        "\xEF\xBB\xBF; a comment\r\n"
        "task Сумма\r\n"
        "statement\n"
        "    Сложите числа;\n"
        "      с отступом\n"
        "end\n"
        "max-steps 500\n"
        "case Первый ; comment\n"
        "  points 3\n"
        "  hidden\n"
        "  max-steps 20\n"
        "  memory random 9\n"
        "  memory M100=1,2\n"
        "  set ARRAY = 1, -2, 017  R1=-1 C=1\n"
        "  rerun\n"
        "  set M40=5\n"
        "  expect SUM=16 M32+1=0177777\n"
        "  unchanged ARRAY..ARRAY+2 M7\n"
        "  halt at END\n"
        "  at-most 100\n"
        "case Второй\n"
        "  halt\n");
    EXPECT_EQ(task.title, "Сумма");
    // The two lines lose the four spaces they share: the second has six, so two stay. A semicolon
    // inside a statement is text and starts no comment.
    EXPECT_EQ(task.statement, "Сложите числа;\n  с отступом");
    EXPECT_EQ(task.maxSteps, 500U);
    ASSERT_EQ(task.cases.size(), 2U);
    const TaskCase& c = task.cases[0];
    EXPECT_EQ(c.name, "Первый");
    EXPECT_EQ(c.points, 3);
    EXPECT_TRUE(c.hidden);
    EXPECT_EQ(c.maxSteps, 20U);
    EXPECT_EQ(c.randomSeed, 9U);
    ASSERT_EQ(c.memory.size(), 1U);
    EXPECT_EQ(c.memory[0].values, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(c.inputs.size(), 3U);
    EXPECT_EQ(c.inputs[0].place.kind, TaskPlace::Kind::kLabel);
    // A leading zero makes a number octal, so 017 is 1 * 8 + 7 = 15.
    EXPECT_EQ(c.inputs[0].values, (std::vector<std::int32_t>{1, -2, 15}));
    EXPECT_EQ(c.inputs[1].place.kind, TaskPlace::Kind::kRegister);
    EXPECT_EQ(c.inputs[2].place.kind, TaskPlace::Kind::kFlag);
    EXPECT_TRUE(c.rerun);
    ASSERT_TRUE(c.rerunInputs.has_value());
    EXPECT_EQ(c.rerunInputs->size(), 1U);
    // Each place on a line makes a check of its own: two from expect, two from unchanged, then one
    // from halt and one from at-most, in the order of the text.
    ASSERT_EQ(c.checks.size(), 6U);
    // The offset is added while reading, so M32+1 is already cell 33. The value 0177777 is kept as
    // 65535 and not folded to the signed -1.
    EXPECT_EQ(c.checks[1].place.cell, 33);
    EXPECT_EQ(c.checks[1].values.front(), 65535);
    // With a label, the cell field holds the offset from it, because the address depends on the
    // program: ARRAY+2 becomes label ARRAY with cell 2.
    EXPECT_EQ(c.checks[2].last.cell, 2);
    EXPECT_EQ(c.checks[2].last.label, "ARRAY");
    EXPECT_EQ(c.checks[3].place.cell, 7);
    EXPECT_TRUE(c.checks[4].hasPlace);
    EXPECT_EQ(c.checks[5].count, 100U);
    // Lines and columns count from 1. The expect line is the 17th, and its first place follows two
    // spaces, the six letters of the word and one more space, so it stands at column 10.
    EXPECT_EQ(c.checks[0].position, (TaskPosition{17, 10}));
    // The first case gives 3 points; the second has no points line and counts as 1.
    EXPECT_EQ(task.MaxPoints(), 4);
}

// A faulty text with the position and wording its first error must have. Several rows share a
// wording, so the position is what tells them apart.
struct ErrorCase {
    const char* text;
    std::size_t line, column;
    const char* message;  // a part of it
};

// The position is that of the faulty piece, not of its line: in "  expect M32=" the sign is at
// column 13, so the missing value belongs at 14. Seven values from M250 would reach cell 256, one
// past the last, and the place itself is blamed. Errors found only later point back or past the
// end: an open statement at its first line, a repeated case at its second name, a file without
// cases at the line after its last.
TEST(TaskReader, ReportsEveryErrorAtItsLineAndColumn) {
    const ErrorCase cases[] = {
        {"case A\n  expect M32=\n", 2, 14, "нужно значение"},
        {"case A\n  expect M32=0x10\n", 2, 14, "не число"},
        {"case A\n  expect M32=70000\n", 2, 14, "не число"},
        {"case A\n  expect RA=300\n", 2, 13, "от 0 до 255"},
        {"case A\n  expect C=2\n", 2, 12, "0 или 1"},
        {"case A\n  expect R1=1,2\n", 2, 10, "только у ячеек"},
        {"case A\n  expect M250=1,2,3,4,5,6,7\n", 2, 10, "255"},
        {"case A\n  expect M300=1\n", 2, 10, "M0 до M255"},
        {"case A\n  expect 5x=1\n", 2, 10, "не регистр"},
        {"case A\n  expect M3 1\n", 2, 13, "знак ="},
        {"case A\n  frobnicate\n", 2, 3, "неизвестное слово «frobnicate»"},
        {"  expect M1=1\ncase A\n  halt\n", 1, 3, "сначала начните тест"},
        {"case A\n  points x\n  halt\n", 2, 10, "десятичное число"},
        {"case A\n  halt now\n", 2, 8, "at ЯЧЕЙКА"},
        {"case A\n  halt at R1\n", 2, 11, "не ячейка"},
        {"case A\n  unchanged M9..M3\n", 2, 17, "раньше его начала"},
        {"case A\n  hidden yes\n  halt\n", 2, 10, "лишний текст"},
        {"case A\n  halt\ncase A\n  halt\n", 3, 6, "уже есть в строке 1"},
        {"case A\n  rerun\n  memory random 1\n  halt\n", 3, 3, "до rerun"},
        {"case A\n  max-steps 0\n  halt\n", 2, 3, "больше нуля"},
        {"statement\ntext\ncase A\n  halt\n", 1, 1, "не закончено"},
        {"task T\n", 2, 1, "нет ни одного теста"},
        {"case Пустой\n  points 2\n", 1, 6, "нет ни одной проверки"},
        {"case Я\n  expect Ж=1\n", 2, 10, "не регистр"},
    };
    for (const ErrorCase& c : cases) {
        const TaskReading reading = ReadTask(c.text);
        EXPECT_FALSE(reading.task.has_value()) << c.text;
        ASSERT_FALSE(reading.errors.empty()) << c.text;
        // One error is enough to withhold the whole task. Only the first is compared, so a row may
        // raise more without failing here.
        const TaskError& e = reading.errors.front();
        EXPECT_EQ(e.position, (TaskPosition{c.line, c.column})) << c.text << e.message;
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.text << " -> " << e.message;
    }
}

TEST(TaskReader, ListsEveryErrorInLineOrder) {
    const TaskReading reading = ReadTask("case A\n  expect M1=x\n  bogus\n  halt\n  points -1\n");
    ASSERT_EQ(reading.errors.size(), 3U);
    EXPECT_EQ(reading.errors[0].position.line, 2U);
    EXPECT_EQ(reading.errors[1].position.line, 3U);
    EXPECT_EQ(reading.errors[2].position.line, 5U);
    EXPECT_EQ(TaskErrorLine("t.vtask", reading.errors[1]), "t.vtask:3:3: " + reading.errors[1].message);
}

// Doubles the word in cell X into cell Y; with a flaw to choose.
std::string Doubler(std::string_view store = "ST     R1, Y") {
    // The tests below count on these addresses: MAIN at 16, the addition at 17, the store at 18,
    // END at 19, and X, Y, C at 24, 25, 26. The store text may hold several lines. Each further
    // instruction moves END on by one cell, while the second .ORG keeps the data where it is.
    return std::string(
               "        .START MAIN\n"
               "        .ORG   16\n"
               "MAIN:   LD     R1, X\n"
               "        ADD    R1, X\n"
               "        ") +
           std::string(store) +
           "\n"
           "END:    HLT\n"
           "        .ORG   24\n"
           "X:      .WORD  4\n"
           "Y:      .WORD  0\n"
           "C:      .WORD  0\n";
}

// Four cases of one point each. Four uses the source's own X, 4 + 4 = 8. Set replaces it with -3
// and looks for -6 by label, by cell number and in the register. The order of the checks in Set
// matters, because a failed case tells of its first failing check. The limit of 50 commands is
// what ends a program that loops.
const char* const kDoublerTask =
    "max-steps 50\n"
    "case Four\n  expect Y=8\n"
    "case Set\n  set X=-3\n  expect Y=-6 M25=-6 R1=-6\n  halt at END\n  unchanged X\n"
    "case Flag\n  set X=100\n  expect C=0 S=0\n"
    "case Steps\n  at-most 4\n";

TEST(TaskRunner, PassesACorrectProgramThroughEveryCase) {
    const Task task = Read(kDoublerTask);
    const SubmissionResult result = CheckSubmission(task, Assembled(Doubler()));
    for (const CaseResult& c : result.cases) EXPECT_TRUE(c.passed) << c.message;
    EXPECT_TRUE(result.AllPassed());
    EXPECT_EQ(result.points, 4);
    // LD, ADD, ST and HLT: the halting command is counted too, so the limit of 4 in case Steps is
    // just enough.
    EXPECT_EQ(result.cases[0].executed, 4U);
}

TEST(TaskRunner, NamesTheFirstFailedCheckInWords) {
    const Task task = Read(kDoublerTask);
    // The text put in place of the store, the index of the case in kDoublerTask that must catch
    // it, and a part of that case's message.
    struct Flaw {
        const char* store;
        std::size_t caseIndex;
        const char* message;
    };
    // Storing into X alone leaves Y at 0. Storing into both makes Y right, so Set gets as far as
    // the unchanged check and finds -3 turned into -6. An extra HLT takes cell 19 and pushes END
    // to 20, so the program stops one cell early. Two additions to R2 spoil no result but make 4 +
    // 2 = 6 commands. The jump to itself runs until the limit of 50.
    const Flaw flaws[] = {
        {"ST     R1, X", 0, "в ячейке 25 (Y) ожидалось 8, а получилось 0"},
        {"ST     R1, X", 1, "в ячейке 25 (Y) ожидалось -6, а получилось 0"},
        {"ST     R1, X\n ST R1, Y", 1, "ячейке 24 (X) было -3, а стало -6"},
        {"ST     R1, Y\n HLT", 1, "остановилась командой в ячейке 19, а должна в ячейке 20 (END)"},
        {"ST     R1, Y\n ADD R2, X\n ADD R2, X", 3, "выполнила 6 команд, а можно не больше 4"},
        {"ST     R1, Y\nL: JMP L", 0, "не остановилась за 50 команд"},
    };
    for (const Flaw& flaw : flaws) {
        const SubmissionResult result = CheckSubmission(task, Assembled(Doubler(flaw.store)));
        const CaseResult& c = result.cases.at(flaw.caseIndex);
        EXPECT_FALSE(c.passed) << flaw.store;
        EXPECT_EQ(c.points, 0);
        EXPECT_NE(c.message.find(flaw.message), std::string::npos) << flaw.store << " -> " << c.message;
        EXPECT_FALSE(result.AllPassed());
    }
}

// Doubling 16384 gives 32768, one more than a signed 16-bit word holds, and the flag is set. The
// cell labelled C holds 0 throughout, so taking the name for the label would fail the case.
TEST(TaskRunner, RegisterAndFlagNamesWinOverLabels) {
    // The program has a label C; "expect C=1" checks the flag all the same.
    const Task task = Read("case A\n  set X=16384\n  expect C=1\n");
    const SubmissionResult result = CheckSubmission(task, Assembled(Doubler()));
    EXPECT_TRUE(result.cases[0].passed) << result.cases[0].message;
}

TEST(TaskRunner, AMissingLabelFailsWithAMessageThatSaysSo) {
    const Task task = Read("case A\n  expect TOTAL=8\ncase B\n  set TOTAL=1\n  halt\n");
    const SubmissionResult result = CheckSubmission(task, Assembled(Doubler()));
    // The first case meets the missing label in a check, the second in an input; the wording is
    // the same for both.
    for (const CaseResult& c : result.cases) EXPECT_EQ(c.message, "в программе нет метки «TOTAL»");
    TaskProgram unlabelled = Assembled(Doubler());
    // A program with no labels whatever gets a different message from one that lacks just the
    // label asked for.
    unlabelled.labels.clear();
    EXPECT_NE(RunTaskCase(task, task.cases[0], unlabelled).message.find("у программы нет меток"),
              std::string::npos);
}

TEST(TaskRunner, ASecondRunCatchesAProgramThatWorksOnlyOnAFreshMachine) {
    // Adds X to cell 30, which its test file does not load, without clearing it first.
    const std::string source =
        "        .START MAIN\n        .ORG 16\n"
        "MAIN:   LD R1, 30\n        ADD R1, X\n        ST R1, 30\n        HLT\n"
        "        .ORG 24\nX: .WORD 0\n";
    // The second run keeps the memory of the first. Once: 0 + 5 = 5, so a single run passes.
    // Twice: the 5 left in cell 30 makes 5 + 5 = 10. Other: X changes to 2 between the runs, and
    // the old 5 gives 7 instead of 2.
    const Task task = Read(
        "case Once\n  set X=5\n  expect M30=5\n"
        "case Twice\n  set X=5\n  rerun\n  expect M30=5\n"
        "case Other\n  set X=5\n  rerun\n  set X=2\n  expect M30=2\n");
    const SubmissionResult result = CheckSubmission(task, Assembled(source));
    EXPECT_TRUE(result.cases[0].passed);
    EXPECT_EQ(result.cases[1].message, "в ячейке 30 ожидалось 5, а получилось 10");
    EXPECT_EQ(result.cases[2].message, "в ячейке 30 ожидалось 2, а получилось 7");
    // The count covers both runs, four commands each.
    EXPECT_EQ(result.cases[1].executed, 8U);
}

TEST(TaskRunner, EachCaseStartsOnAMachineOfItsOwn) {
    // The first case leaves Y = 8 behind; the second expects the program's own 0 in C.
    const Task task = Read("case A\n  expect Y=8\ncase B\n  expect C=0 M26=0 M100=0\n");
    // Here C=0 reads the flag, as its name wins over the label; M26 is the cell with the label C,
    // and M100 lies outside what the program loads.
    const SubmissionResult result = CheckSubmission(task, Assembled(Doubler()));
    EXPECT_TRUE(result.AllPassed()) << result.cases[1].message;
}

TEST(TaskRunner, RandomMemoryIsTheSameForTheSameSeedEverywhere) {
    MemoryArray a{}, b{}, c{};
    FillRandomMemory(a, 7);
    FillRandomMemory(b, 7);
    FillRandomMemory(c, 8);
    EXPECT_EQ(a, b);
    // Besides telling the seeds apart, this rules out a fill that does nothing: that would leave
    // a, b and c all zero, and a would still equal b.
    EXPECT_NE(a, c);
    // Pinned: the words must not change between builds, platforms or the web page.
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(Pattern(a[1]), 0x661CU);
    EXPECT_EQ(Pattern(a[255]), 0x403DU);
    // A program that relies on zeroed memory fails on a random one.
    const Task task = Read("case A\n  memory random 7\n  expect R2=0\n");
    // The program takes up cells 16 and 17 only, so cell 20 keeps its random word and goes into
    // R2. By quoting a[20] the message ties the seed in a task file to FillRandomMemory with the
    // same seed.
    const SubmissionResult result = CheckSubmission(task, Assembled(".START 16\n.ORG 16\nLD R2, 20\nHLT\n"));
    EXPECT_FALSE(result.cases[0].passed);
    EXPECT_EQ(result.cases[0].message, "в регистре R2 ожидалось 0, а получилось " + std::to_string(a[20]));
}

TEST(TaskRunner, AProgramThatDoesNotAssembleFailsEveryCaseWithTheAssemblersMessages) {
    const Task task = Read(kDoublerTask);
    const TaskProgram program = ProgramFromSource("        LD R1, #5\n", "bad.vasm");
    // The checks below make sense only for a program that cannot run, so the test stops here if
    // this source assembles after all.
    ASSERT_FALSE(program.Runs());
    const SubmissionResult result = CheckSubmission(task, program);
    for (const CaseResult& c : result.cases) {
        EXPECT_FALSE(c.passed);
        EXPECT_NE(c.message.find("bad.vasm:1:"), std::string::npos) << c.message;
    }
}

TEST(TaskRunner, HiddenCasesShowTheStudentOnlyThatTheyFailed) {
    // The doubled 4 is 8, so both cases fail in the same way and differ only in being hidden.
    const Task task = Read("case Open\n  expect Y=9\ncase Secret\n  hidden\n  expect Y=9\n");
    const SubmissionResult result = CheckSubmission(task, Assembled(Doubler()));
    EXPECT_EQ(StudentMessage(task.cases[0], result.cases[0]), result.cases[0].message);
    EXPECT_EQ(StudentMessage(task.cases[1], result.cases[1]), "скрытый тест не пройден");
}

TEST(TaskProgramFiles, ATestFileTakesItsLabelsFromTheFilesBesideItWhenTheyMatch) {
    const test_support::TempFolder folder;
    const std::string source = Doubler();
    // The errors are dropped, since the assertion below already stops the test if there is no
    // program.
    const AssemblyResult assembled = Assemble(source, [](const SourceError&) {});
    ASSERT_TRUE(assembled.program);
    const std::string dat = folder.Path() / "p.dat";
    folder.Write("p.dat", TestFileText(*assembled.program));
    const Task task = Read("case A\n  expect Y=8\n");
    // Without a file beside it, no labels.
    EXPECT_NE(CheckSubmission(task, ProgramFromFile(dat)).cases[0].message.find("нет меток"),
              std::string::npos);
    // With the source beside it.
    folder.Write("p.vasm", source);
    EXPECT_TRUE(CheckSubmission(task, ProgramFromFile(dat)).AllPassed());
    // The debug information wins over the source; a stale one is ignored.
    DebugInfo info = DebugInfoOf(*assembled.program, "p.vasm");
    // A wrong address on purpose: cell 24 is X and holds 4, so Y=8 fails exactly when this file is
    // used instead of the source.
    info.labels = {{"Y", 24, 1}};
    folder.Write("p.vdbg", DebugInfoText(info));
    EXPECT_FALSE(CheckSubmission(task, ProgramFromFile(dat)).AllPassed());
    // One changed bit makes the word of cell 16 differ from the test file. The debug information
    // no longer matches, the labels come from p.vasm again, and Y is back at cell 25.
    info.cells[16]->word ^= 1;
    folder.Write("p.vdbg", DebugInfoText(info));
    EXPECT_TRUE(CheckSubmission(task, ProgramFromFile(dat)).AllPassed());
}

TEST(DebugInfoFile, TheAssemblerWritesItBesideTheTestFile) {
    const test_support::TempFolder folder;
    const std::string source = folder.Write("p.vasm", Doubler()).string();
    const std::string output = (folder.Path() / "out.dat").string();
    const FileAssembly assembly = AssembleFile(source, output, [](const SourceError&) {});
    ASSERT_TRUE(assembly.written) << assembly.failure;
    EXPECT_EQ(assembly.debugInfoFailure, "");
    std::string problem;
    // The file takes its name from the output, out.dat, and not from the source, p.vasm.
    const auto text = ReadWholeFile((folder.Path() / "out.vdbg").string(), problem);
    ASSERT_TRUE(text) << problem;
    const auto info = ReadDebugInfo(*text, problem);
    ASSERT_TRUE(info) << problem;
    // The source was given with its full path, but only its file name is kept.
    EXPECT_EQ(info->source, "p.vasm");
    EXPECT_EQ(info->labels.size(), 5U);
    // The test file, without its source beside it, names its cells by label.
    const Task task = Read("case A\n  expect Y=8\n");
    EXPECT_TRUE(CheckSubmission(task, ProgramFromFile(output)).AllPassed());
}

TEST(DebugInfoFile, ReadsBackWhatItWrites) {
    const AssemblyResult assembled = Assemble(Doubler(), [](const SourceError&) {});
    ASSERT_TRUE(assembled.program);
    const DebugInfo info = DebugInfoOf(*assembled.program, "p.vasm");
    ASSERT_EQ(info.labels.size(), 5U);
    // A label holds its name, cell and source line: MAIN opens the third line of the text. The
    // addition in cell 17 comes from the line after it.
    EXPECT_EQ(info.labels[0], (ProgramLabel{"MAIN", 16, 3}));
    EXPECT_EQ(info.cells[17]->line, 4U);
    std::string problem;
    // An empty result does not equal info, so text that cannot be read back fails here as well.
    EXPECT_EQ(ReadDebugInfo(DebugInfoText(info), problem), info);
    // Cell 300 lies beyond the last one, 255. The later lines lack a field of the label, or give a
    // word of seven digits with a 9 among them.
    EXPECT_FALSE(ReadDebugInfo("cell\t300\t000000\t1\n", problem));
    EXPECT_EQ(problem, "строка 1: не строка source, label или cell");
    EXPECT_FALSE(ReadDebugInfo("label\tA\t1\n", problem));
    EXPECT_FALSE(ReadDebugInfo("cell\t1\t0000009\t1\n", problem));
}

}  // namespace
}  // namespace vorn
