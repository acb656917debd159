// vorn-cli: argument checking, the commands, the exit statuses and the exact
// output. Most cases call the runner in-process; a few start the real binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_runner.h"
#include "cli/state_dump.h"
#include "cli/valid_utf8_stream.h"
#include "core/asm/assembler.h"
#include "core/asm/debug_info.h"
#include "core/asm/test_file_writer.h"
#include "tests/support/case_names.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

using Result = test_support::ProcessResult;

// Runs the tool inside the test process, with string streams in the place of stdout and stderr, so
// the caller gets the status and both texts at once. The views point into args, which therefore
// has to live until RunCli returns; as a parameter of this function it does.
Result RunInProcess(const Args& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = RunCli(views, out, err);
    return {status, out.str(), err.str()};
}

// Reads in binary mode so that comparisons see the file's bytes unchanged. A file that cannot be
// opened gives an empty string rather than an error, which is why the tests on golden files first
// assert that the text is not empty.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Splits at line feeds and drops them. A final newline adds no empty last line, so "a\nb" and
// "a\nb\n" both give two lines; a test that cares about the closing newline has to check it on the
// text itself. An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What expectations and hand edits name.
constexpr Checked kCellChecked = Checked::Cell();
// Shortens the expected values in the parse tables: the command structs hold a Checked, and this
// builds the one for a register.
constexpr Checked Reg(RegisterName name) {
    return Checked::Register(name);
}
// Finds the flag's index in kFlags, since Checked::Flag takes a place and not a name. The name has
// to be one that kFlags holds, because the search ends only on a match.
constexpr Checked Flag(std::string_view name) {
    std::size_t place = 0;
    while (kFlags[place].text != name) ++place;
    return Checked::Flag(place);
}

// A dump is nine lines on the machine's state and then one line a memory cell, 265 in all. Counted
// from zero, cell n is therefore at index 9 + n: cell 0 at 9, cell 20 at 29, cell 255 at 264.
constexpr int kDumpLines = 9 + 256;
// An index counted from zero, so the third line of the dump. Tests compare this line to tell where
// execution stood when the commands ended.
constexpr int kSakLine = 2;

// A temporary folder of the test's own, for test files and captured output.
class CliTest : public ::testing::Test {
protected:
    // Returns the full path as a string, ready to stand in an argument list, so tests need not
    // depend on the current folder.
    std::string File(const std::string& name, const std::string& content) const {
        return folder_.Write(name, content).string();
    }

    // Starts the real vorn-cli and waits for it.
    Result Spawn(const Args& args) const { return test_support::RunCaptured(VORN_CLI_PATH, args, dir_); }

    test_support::TempFolder folder_;
    // A reference into folder_, so it has to stay declared after it: members are initialised in
    // the order of declaration, and folder_ must exist before its path is taken.
    const fs::path& dir_ = folder_.Path();
};

// --- Argument checking ---------------------------------------------------

struct ParseCase {
    Args args;
    // Compared as a whole with what the parser gives, so an option that was set by mistake fails
    // the case just as a wrong command does.
    Invocation expected;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it a failing case would be shown as the raw bytes of the struct; the arguments alone are enough
// to recognise it.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.args);
}

// Builds an expected result from the two parts that nearly each case needs. The other fields keep
// the defaults of Invocation, so a case made with this alone also expects that no option was
// turned on.
Invocation Calls(std::uint64_t maxSteps, std::vector<Command> commands) {
    Invocation invocation;
    invocation.maxSteps = maxSteps;
    invocation.commands = std::move(commands);
    return invocation;
}

// Takes the invocation by value, lets change edit that copy and hands it back, so the options can
// be set within an expression in the table below.
template <class Change>
Invocation With(Invocation invocation, Change change) {
    change(invocation);
    return invocation;
}

class CliParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CliParse, GivesTheCommandsInOrder) {
    const std::vector<std::string_view> views(GetParam().args.begin(), GetParam().args.end());
    const ParsedArguments parsed = ParseArguments(views);
    // The text after << is evaluated only when the assertion fails. That matters here:
    // std::get<UsageError> throws on a result that holds an Invocation, and on success that is
    // what it holds.
    ASSERT_TRUE(std::holds_alternative<Invocation>(parsed)) << std::get<UsageError>(parsed).reason;
    EXPECT_EQ(std::get<Invocation>(parsed), GetParam().expected);
}

// Counts and cell numbers are decimal even with leading zeros: step 007 is 7 and until 017 is 17.
// Values after an equals sign follow another rule, where a leading zero means octal: SAK=017 is
// 15, RS=0177777 is 65535 and M0=-0100000 is -32768. Optional numbers are taken only when the next
// argument is one: in find 4 step the word is "step" and the start stays 0, while in disasm 16 run
// the end stays 255 and run is a command.
INSTANTIATE_TEST_SUITE_P(
    Valid, CliParse,
    ::testing::Values(
        ParseCase{{"run"}, Calls(kUnbounded, {RunCommand{}})},
        ParseCase{{"load", "a.dat", "run", "step"},
                  Calls(kUnbounded, {LoadCommand{"a.dat"}, RunCommand{}, StepCommand{1}})},
        ParseCase{{"step", "007", "run"}, Calls(kUnbounded, {StepCommand{7}, RunCommand{}})},
        ParseCase{{"step", "18446744073709551615"},
                  Calls(kUnbounded, {StepCommand{18446744073709551615ULL}})},
        ParseCase{{"--max-steps", "10", "run"}, Calls(10, {RunCommand{}})},
        ParseCase{{"--max-steps", "5", "--max-steps", "6", "run"}, Calls(6, {RunCommand{}})},
        // What follows load and find is their operand, whatever it looks like.
        ParseCase{{"load", "run"}, Calls(kUnbounded, {LoadCommand{"run"}})},
        ParseCase{{"find", "4", "step"}, Calls(kUnbounded, {FindCommand{4, "step", 0}})},
        ParseCase{{"find", "16", "", "run"}, Calls(kUnbounded, {FindCommand{16, "", 0}, RunCommand{}})},
        ParseCase{{"find", "8", "17", "255", "step", "2"},
                  Calls(kUnbounded, {FindCommand{8, "17", 255}, StepCommand{2}})},
        ParseCase{{"find", "10", "-5", "0"}, Calls(kUnbounded, {FindCommand{10, "-5", 0}})},
        ParseCase{{"disasm"}, Calls(kUnbounded, {DisasmCommand{0, 255}})},
        ParseCase{{"disasm", "16", "run"}, Calls(kUnbounded, {DisasmCommand{16, 255}, RunCommand{}})},
        ParseCase{{"disasm", "007", "7", "step", "3"},
                  Calls(kUnbounded, {DisasmCommand{7, 7}, StepCommand{3}})},
        // The debugging commands.
        ParseCase{{"back", "run", "back", "12"},
                  Calls(kUnbounded, {BackCommand{1}, RunCommand{}, BackCommand{12}})},
        ParseCase{{"break", "0", "break", "255", "until", "017"},
                  Calls(kUnbounded, {BreakCommand{0}, BreakCommand{255}, UntilCommand{17}})},
        ParseCase{{"expect", "R1=19", "expect", "M40=-7", "expect", "C=0", "expect", "RS=0177777", "expect",
                   "M0=-0100000", "expect", "SAK=0377"},
                  Calls(kUnbounded,
                        {ExpectCommand{Reg(RegisterName::kR1), 0, 19, "R1=19"},
                         ExpectCommand{kCellChecked, 40, -7, "M40=-7"}, ExpectCommand{Flag("C"), 0, 0, "C=0"},
                         ExpectCommand{Reg(RegisterName::kRS), 0, 65535, "RS=0177777"},
                         ExpectCommand{kCellChecked, 0, -32768, "M0=-0100000"},
                         ExpectCommand{Reg(RegisterName::kSAK), 0, 255, "SAK=0377"}})},
        ParseCase{{"set", "M48=-5", "set", "R1=7", "set", "Z=1", "set", "SAK=017"},
                  Calls(kUnbounded,
                        {SetCommand{kCellChecked, 48, -5, "M48=-5"},
                         SetCommand{Reg(RegisterName::kR1), 0, 7, "R1=7"}, SetCommand{Flag("Z"), 0, 1, "Z=1"},
                         SetCommand{Reg(RegisterName::kSAK), 0, 15, "SAK=017"}})},
        ParseCase{{"watch", "0", "watch", "255", "back-to-write", "M40", "back-to-write", "R1",
                   "back-to-write", "R2", "back-to-write", "RP"},
                  Calls(kUnbounded, {WatchCommand{0}, WatchCommand{255}, BackToWriteCommand{kCellChecked, 40},
                                     BackToWriteCommand{Reg(RegisterName::kR1), 0},
                                     BackToWriteCommand{Reg(RegisterName::kR2), 0},
                                     BackToWriteCommand{Reg(RegisterName::kRP), 0}})},
        ParseCase{{"--json", "--trace", "run"},
                  With(Calls(kUnbounded, {RunCommand{}}),
                       [](Invocation& i) {
                           // Both options stand before the command and neither takes an operand,
                           // so run is still read as a command and not as a file for the trace.
                           i.json = true;
                           i.trace = true;
                       })},
        ParseCase{{"--trace=t.txt", "--max-steps", "9", "step"},
                  With(Calls(9, {StepCommand{1}}),
                       [](Invocation& i) {
                           // The form with a file name turns the trace on by itself, hence two
                           // fields. The next case gives plain --trace after it and expects
                           // traceFile at its default: the later option wins and sends the trace
                           // back to stdout.
                           i.trace = true;
                           i.traceFile = "t.txt";
                       })},
        ParseCase{{"--trace=t.txt", "--trace", "step"},
                  With(Calls(kUnbounded, {StepCommand{1}}), [](Invocation& i) { i.trace = true; })},
        // --each takes every argument up to "--" as a file; the options go on after it.
        // Without --max-steps, --each bounds every run.
        ParseCase{{"--each", "a.dat", "run", "--json", "--", "--dump", "load", "{}", "run"},
                  With(Calls(kEachStepLimit, {LoadCommand{"{}"}, RunCommand{}}),
                       [](Invocation& i) {
                           // The words run and --json before the "--" are file names here, so json
                           // stays false and the only RunCommand comes from the run after the
                           // separator. The {} stays as written in the LoadCommand; it is replaced
                           // for each file later, when the commands are carried out.
                           i.eachFiles = {"a.dat", "run", "--json"};
                           i.dumps = true;
                       })},
        ParseCase{{"--each", "a.dat", "--"},
                  With(Calls(kEachStepLimit, {}), [](Invocation& i) { i.eachFiles = {"a.dat"}; })},
        ParseCase{{"--max-steps", "5", "--each", "a.dat", "--"},
                  With(Calls(5, {}), [](Invocation& i) { i.eachFiles = {"a.dat"}; })}),
    test_support::NamedBy([](const ParseCase& c) { return test_support::ArgumentsText(c.args); }));

class CliUsageError : public ::testing::TestWithParam<Args> {};

// A refusal has three marks: status 2, an empty stdout, and a message that begins with the
// program's name and ends with the full usage text. The empty stdout shows that no command ran,
// since even a failed command is followed by a dump. The exact reasons are checked by
// CliRefusalReason.
TEST_P(CliUsageError, PrintsTheUsageAndRunsNothing) {
    const Result r = RunInProcess(GetParam());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "no dump";
    EXPECT_TRUE(r.err.starts_with("vorn-cli: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with(UsageText())) << r.err;
}

// Many cases sit one past a limit: 18446744073709551616 is one more than 64 bits hold, cell 256
// one past the last, R1=65536 and R1=-32769 one outside a 16-bit word, RP=8 one more than three
// flags give. Long runs of digits check that a number too big for its type is refused and does not
// wrap into a valid one. Names such as r1, c and m40 are refused for their small letters and are
// not taken as labels.
INSTANTIATE_TEST_SUITE_P(
    Refused, CliUsageError,
    ::testing::Values(
        Args{}, Args{"bogus"}, Args{"RUN"}, Args{"load"}, Args{"step", "0"}, Args{"step", "-1"},
        Args{"step", "18446744073709551616"}, Args{"step", std::string(30, '9')}, Args{"find"},
        Args{"find", "16"}, Args{"find", "5", "1"}, Args{"find", "016x", "1"}, Args{"find", "", "1"},
        Args{"find", "8", "1", "256"}, Args{"find", "8", "1", std::string(30, '7')}, Args{"--max-steps"},
        Args{"--max-steps", "run"}, Args{"--max-steps", "0", "run"}, Args{"--max-steps", "1x", "run"},
        Args{"--max-steps", "5"}, Args{"--verbose", "run"}, Args{"-", "run"}, Args{"run", "--max-steps", "5"},
        Args{"run", "--help"}, Args{"disasm", "256"}, Args{"disasm", "0", "256"}, Args{"disasm", "5", "3"},
        Args{"disasm", "-1"},
        // The whole list is checked first: the load and run never happen.
        Args{"load", "a.dat", "run", "step", "x"},
        // The debugging commands and options.
        Args{"back", "0"}, Args{"break"}, Args{"break", "256"}, Args{"break", "-1"}, Args{"until"},
        Args{"until", "x"}, Args{"expect"}, Args{"expect", "R1"}, Args{"expect", "R1="}, Args{"expect", "=5"},
        Args{"expect", "r1=1"}, Args{"expect", "c=1"}, Args{"expect", "m40=1"}, Args{"expect", "SUM+256=1"},
        Args{"expect", "M=1"}, Args{"expect", "M256=1"}, Args{"expect", "M-1=1"}, Args{"expect", "R1=65536"},
        Args{"expect", "R1=-32769"}, Args{"expect", "RA=256"}, Args{"expect", "RA=-1"},
        Args{"expect", "RP=8"}, Args{"expect", "C=2"}, Args{"expect", "R1=08"}, Args{"expect", "R1=1x"},
        Args{"expect", "R1=--1"}, Args{"expect", "R1=" + std::string(20, '9')}, Args{"--trace="},
        Args{"--trace=f", "--traces", "run"}, Args{"--each"}, Args{"--each", "a.dat"},
        Args{"--each", "a.dat", "run"}, Args{"--each", "--", "run"}, Args{"--json"}, Args{"run", "--json"},
        Args{"set"}, Args{"set", "R1"}, Args{"set", "r3!=1"}, Args{"set", "RA=256"}, Args{"set", "C=2"},
        Args{"set", "M256=0"}, Args{"watch"}, Args{"watch", "256"}, Args{"watch", "M20"}, Args{"watch", "z"},
        Args{"watch", "SUM+"}, Args{"back-to-write"}, Args{"back-to-write", "M256"},
        Args{"back-to-write", "21"}, Args{"back-to-write", "C"}, Args{"back-to-write", "r1"}),
    test_support::NamedBy([](const Args& args) { return test_support::ArgumentsText(args); }));

// Each refusal's reason, to the letter, between the program's name and the
// usage text.
struct RefusalCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    Args args;
    // The middle of the message only. The test adds the program's name before it and a blank line
    // with the usage text after it.
    std::string reason;
};

class CliRefusalReason : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusalReason, NamesTheFault) {
    const Result r = RunInProcess(GetParam().args);
    EXPECT_EQ(r.status, 2);
    // Compares the whole of stderr, so an extra line or a second message would fail too, which the
    // looser checks of CliUsageError would let through.
    EXPECT_EQ(r.err, "vorn-cli: " + GetParam().reason + "\n\n" + std::string(UsageText()));
}

// The tail shared by the refusals of expect and set. It begins with a colon because it is joined
// straight onto the quoted argument, as in «R1» followed by this text.
const std::string kAssignable =
    ": нужно ЧТО=ЗНАЧЕНИЕ, где ЧТО - RA, PC, SAK, RS, RK, R1, R2, RP, C, Z, S, M0..M255 или метка программы";
// Used where the name before the equals sign is good but the number cannot be read, as in R1=0x10,
// R2=1e3 or M3=08. A number that can be read but is out of range gets another message, which names
// the permitted range.
const std::string kNotation =
    ": нужно десятичное число или восьмеричное с ведущим нулём (020), можно со знаком минус";
// One reason for three orders: --each twice, --each-from then --each, and --each then --each-from.
// A second list is refused whichever kind came first.
const std::string kOneList =
    "файлы задаются одним --each или одним --each-from: второй список отбросил бы первый";
// Expected both with a load among the commands and without one, so the refusal does not depend on
// what the commands are.
const std::string kDumpOnlyWithEach =
    "--dump действует только вместе с --each или --each-from: без них состояние печатается и так";
// Serves two cases, check with nothing after it and check with a task but no submission, so both
// halves of the requirement give the same sentence.
const std::string kCheckFiles =
    "check ждёт файл задачи и хотя бы один файл решения: check ЗАДАЧА.vtask РЕШЕНИЕ...";

// The permitted range follows what is assigned: 0 to 1 for a flag, 0 to 255 for RA, and -32768 to
// 65535 for a memory word, which covers both the signed and the unsigned reading of 16 bits. The
// check command judges its options by its own rules: a bad --max-steps is worded one way before
// run and another way before check, so a change to one text does not carry over to the other.
INSTANTIATE_TEST_SUITE_P(
    Refused, CliRefusalReason,
    ::testing::Values(
        RefusalCase{"NoCommand", {}, "не задано ни одной команды"},
        RefusalCase{"UnknownCommand", {"RUN"}, "неизвестная команда «RUN»"},
        RefusalCase{"UnknownOption", {"--verbose", "run"}, "неизвестный параметр «--verbose»"},
        RefusalCase{
            "OptionAfterCommand", {"run", "--json"}, "параметр «--json» должен стоять перед командами"},
        RefusalCase{"MaxStepsWithoutCount", {"--max-steps"}, "параметру --max-steps не хватает числа"},
        RefusalCase{
            "MaxStepsZero",
            {"--max-steps", "0", "run"},
            "неправильное число шагов «0»: нужно целое десятичное число от 1 до 18446744073709551615"},
        RefusalCase{"TraceWithoutFile", {"--trace="}, "параметру --trace= не хватает имени файла"},
        RefusalCase{"LoadWithoutFile", {"load"}, "команде load не хватает имени файла"},
        RefusalCase{
            "StepZero",
            {"step", "0"},
            "неправильное число шагов «0»: нужно целое десятичное число от 1 до 18446744073709551615"},
        RefusalCase{"BackZero",
                    {"back", "0"},
                    "неправильное число шагов назад «0»: нужно целое десятичное число от 1 до "
                    "18446744073709551615"},
        RefusalCase{"FindWithoutBase", {"find"}, "команде find не хватает основания системы счисления"},
        RefusalCase{"FindWithoutWord", {"find", "16"}, "команде find не хватает текста слова"},
        RefusalCase{
            "FindBaseFive", {"find", "5", "1"}, "неправильное основание «5»: допустимы 4, 8, 10 и 16"},
        RefusalCase{"FindStartOutside",
                    {"find", "8", "1", "256"},
                    "неправильная начальная ячейка «256»: нужно число от 0 до 255"},
        RefusalCase{"DisasmEndOutside",
                    {"disasm", "0", "256"},
                    "неправильная конечная ячейка «256»: нужно число от 0 до 255"},
        RefusalCase{"DisasmEndBeforeStart", {"disasm", "5", "3"}, "конечная ячейка 3 меньше начальной 5"},
        RefusalCase{"BreakWithoutCell", {"break"}, "команде break не хватает номера ячейки"},
        RefusalCase{
            "BreakOutside", {"break", "256"}, "неправильная целевая ячейка «256»: нужно число от 0 до 255"},
        RefusalCase{"UntilWithoutCell", {"until"}, "команде until не хватает номера ячейки"},
        RefusalCase{"ExpectWithoutCheck", {"expect"}, "команде expect не хватает проверки ЧТО=ЗНАЧЕНИЕ"},
        RefusalCase{"ExpectWithoutValue", {"expect", "R1"}, "неправильная проверка «R1»" + kAssignable},
        RefusalCase{"ExpectValueOutside",
                    {"expect", "RA=256"},
                    "неправильное значение в проверке «RA=256»: для RA допустимы числа от 0 до 255"},
        RefusalCase{"ExpectWordOutside",
                    {"expect", "M3=65536"},
                    "неправильное значение в проверке «M3=65536»: для M3 допустимы числа от -32768 до 65535"},
        RefusalCase{"SetWithoutSetting", {"set"}, "команде set не хватает установки ЧТО=ЗНАЧЕНИЕ"},
        RefusalCase{"SetWithoutValue", {"set", "R1"}, "неправильная установка «R1»" + kAssignable},
        RefusalCase{"SetFlagOutside",
                    {"set", "C=2"},
                    "неправильное значение в установке «C=2»: для C допустимы числа от 0 до 1"},
        RefusalCase{"WatchWithoutCell", {"watch"}, "команде watch не хватает номера ячейки"},
        RefusalCase{"WatchOutside",
                    {"watch", "256"},
                    "неправильная наблюдаемая ячейка «256»: нужно число от 0 до 255"},
        RefusalCase{"BackToWriteWithoutTarget",
                    {"back-to-write"},
                    "команде back-to-write не хватает ячейки или регистра"},
        RefusalCase{"BackToWriteCellNumber",
                    {"back-to-write", "21"},
                    "неправильная цель «21»: нужна ячейка M0..M255, метка программы или регистр R1, R2, RP"},
        RefusalCase{"ExpectHexadecimal",
                    {"expect", "R1=0x10"},
                    "неправильная запись числа в проверке «R1=0x10»" + kNotation},
        RefusalCase{"ExpectOctalWithEight",
                    {"expect", "M3=08"},
                    "неправильная запись числа в проверке «M3=08»" + kNotation},
        RefusalCase{
            "SetExponent", {"set", "R2=1e3"}, "неправильная запись числа в установке «R2=1e3»" + kNotation},
        RefusalCase{"EachWithoutFiles", {"--each", "--", "run"}, "параметру --each не хватает имён файлов"},
        RefusalCase{"EachWithoutEnd",
                    {"--each", "a.dat", "run"},
                    "после файлов параметра --each нужен --, а за ним команды"},
        RefusalCase{"EachFromWithoutList",
                    {"--each-from"},
                    "параметру --each-from не хватает имени файла со списком"},
        RefusalCase{"EachTwice", {"--each", "a.dat", "--", "--each", "b.dat", "--", "run"}, kOneList},
        RefusalCase{"EachFromThenEach", {"--each-from", "l.txt", "--each", "b.dat", "--", "run"}, kOneList},
        RefusalCase{"EachThenEachFrom", {"--each", "a.dat", "--", "--each-from", "l.txt"}, kOneList},
        RefusalCase{"DumpWithoutEach", {"--dump", "load", "a.dat", "run"}, kDumpOnlyWithEach},
        RefusalCase{"DumpWithoutEachOrLoad", {"--dump", "run"}, kDumpOnlyWithEach},
        RefusalCase{"JsonEachTraceOnOutput",
                    {"--json", "--trace", "--each", "a.dat", "--", "run"},
                    "с --json и --each трассировка пишется только в файл: --trace=ФАЙЛ"},
        RefusalCase{"JsonEachDisasm",
                    {"--json", "--each-from", "l.txt", "run", "disasm"},
                    "с --json и --each команда disasm не принимается: её текст не JSON"},
        RefusalCase{"CheckWithoutTask", {"check"}, kCheckFiles},
        RefusalCase{"CheckWithoutSubmission", {"check", "t.vtask"}, kCheckFiles},
        RefusalCase{"CheckJsonAndCsv",
                    {"--json", "--csv", "check", "t.vtask", "a.dat"},
                    "--json и --csv вместе не бывают"},
        RefusalCase{"CheckJobsZero",
                    {"--jobs", "0", "check", "t.vtask", "a.dat"},
                    "после --jobs нужно целое число больше нуля"},
        RefusalCase{"CheckMaxStepsNoNumber",
                    {"--max-steps", "x", "check", "t.vtask", "a.dat"},
                    "после --max-steps нужно целое число больше нуля"},
        RefusalCase{"CheckOtherOption",
                    {"--trace", "check", "t.vtask", "a.dat"},
                    "с командой check бывают только --json, --csv, --max-steps и --jobs, а стоит --trace"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The registers that every instruction changes are refused with a reason.
TEST(CliUsageError, BackToTheWriterOfARegisterThatEveryInstructionChanges) {
    // The registers left out here, R1, R2 and RP, are the ones back-to-write accepts; the parse
    // table above has a case for each of them.
    for (const char* name : {"RA", "PC", "SAK", "RS", "RK"}) {
        const Result r = RunInProcess({"back-to-write", name});
        EXPECT_EQ(r.status, 2);
        // Pins the opening of the message with the register's name in it and leaves the rest of
        // the explanation free to change.
        EXPECT_TRUE(r.err.starts_with("vorn-cli: Регистр " + std::string(name) + " меняется каждой командой"))
            << r.err;
    }
}

TEST(CliHelp, PrintsTheUsageOnStdout) {
    // The second case puts --help after a good option and before an unknown command. It still has
    // to succeed, so the arguments after --help are not checked; bogus by itself would give status
    // 2.
    for (const Args& args : {Args{"--help"}, Args{"--max-steps", "3", "--help", "bogus"}}) {
        const Result r = RunInProcess(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, UsageText());
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliOutput, OutputThatCannotBeWrittenIsNoSuccess) {
    for (const Args& args : {Args{"step"}, Args{"--help"}}) {
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        // Marks the stream as failed beforehand, so each write to it is dropped as if the device
        // had refused it. Both a dump and the help text go through out, and both have to end in
        // status 4 and not in 0.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(RunCli(views, out, err), 4);
        EXPECT_EQ(err.str(), "Необработанная ошибка: не удалось записать результат\n");
    }
}

// Messages quote what was typed, which can be any bytes: they reach stderr as
// UTF-8, every byte that starts no character replaced by U+FFFD.
TEST(CliOutput, MessagesAreValidUtf8WhateverTheArgumentsHold) {
    // The three UTF-8 bytes of U+FFFD, written out so that the expected text does not depend on
    // how an editor shows the character.
    const std::string r = "\xEF\xBF\xBD";
    // A lone 0xFF can never occur in UTF-8. The message quotes it twice, as the character and as
    // the whole word, and both places have to be replaced.
    const Result bad = RunInProcess({"find", "16", "\xff"});
    EXPECT_EQ(bad.err, "Необработанная ошибка: Недопустимый символ '" + r + "' в числе '" + r + "'\n");
    // A valid letter of two bytes has to be quoted whole as the faulty symbol. Quoting only its
    // first byte would leave half a character, which would then reach stderr as U+FFFD.
    const Result russian = RunInProcess({"find", "16", "Ж1"});
    EXPECT_EQ(russian.err, "Необработанная ошибка: Недопустимый символ 'Ж' в числе 'Ж1'\n");
    // Both searches fail before they print a result, so stdout holds the same dump of an untouched
    // machine in both runs.
    EXPECT_EQ(bad.out, russian.out);
}

TEST(ValidUtf8Stream, PassesCharactersWholeAndReplacesTheRest) {
    const std::string r = "\xEF\xBF\xBD";
    // The strings of writes are sent one by one, so a case can split a character between two
    // writes. The second case does so: D0 and AD arrive apart and must come out as one letter,
    // which means that the stream holds back an unfinished character until the next write.
    struct Case {
        std::vector<std::string> writes;
        std::string reaches;
    } const cases[] = {
        {{"Эмулятор \xF0\x9F\x98\x80\n"}, "Эмулятор \xF0\x9F\x98\x80\n"},
        {{"\xD0", "\xAD", "\xF0\x9F", "\x98\x80"}, "Э\xF0\x9F\x98\x80"},  // split across writes
        {{"a\xff", "b"}, "a" + r + "b"},
        {{"\xC0\x80"}, r + r},               // overlong
        {{"\xE2\x82", "A"}, r + r + "A"},    // cut short by another character
        {{"\xED\xA0\x80"}, r + r + r},       // a surrogate
        {{"end \xE2\x82"}, "end " + r + r},  // cut short by the end
    };
    for (const Case& c : cases) {
        std::ostringstream target;
        {
            // The stream lives in a scope of its own so that its destructor runs before the
            // comparison. An unfinished character at the very end, as in the last case, can only
            // be judged once no more bytes can follow; its two bytes then become two replacement
            // characters.
            ValidUtf8Stream stream(target);
            for (const std::string& write : c.writes) stream << write;
        }
        EXPECT_EQ(target.str(), c.reaches) << c.writes.front();
    }
}

// --- Running commands ------------------------------------------------------

TEST_F(CliTest, StepsAndRunsMoveSakAndTheDumpHasOneLineAPlace) {
    // An empty memory is full of zeros, and a zero word is the halt instruction. A step over it
    // still moves SAK by one, so step then step 300 gives 301, and 301 - 256 = 45, which is 2D.
    // The last case shows that --max-steps does not apply to step: five steps pass under a bound
    // of two.
    struct Case {
        Args args;
        const char* sak;
    } const cases[] = {
        {{"step"}, "SAK(10)=1; SAK(16)=01; SAK(2)=00000001"},
        {{"step", "step", "300"}, "SAK(10)=45; SAK(16)=2D; SAK(2)=00101101"},  // 301 mod 256
        {{"run", "run"}, "SAK(10)=2; SAK(16)=02; SAK(2)=00000010"},            // each run ends at a halt
        {{"--max-steps", "1", "run"},
         "SAK(10)=1; SAK(16)=01; SAK(2)=00000001"},  // the halt is within the bound
        {{"--max-steps", "2", "step", "5"}, "SAK(10)=5; SAK(16)=05; SAK(2)=00000101"},  // step has no bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Result r = RunInProcess(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), kDumpLines);
        // Checked on the text, because Lines gives the same result with or without the final
        // newline.
        EXPECT_TRUE(r.out.ends_with("\n"));
        EXPECT_EQ(lines[kSakLine], c.sak);
        // The first and the last memory line fix both ends of the table: cell 0 right after the
        // nine state lines and cell 255 at the end, with both address columns, hexadecimal and
        // decimal.
        EXPECT_EQ(lines[9], "00 (0)\t0000\t0\t000\t000\t00000\t0\t0000\t0");
        EXPECT_EQ(lines[kDumpLines - 1], "FF (255)\t0000\t0\t000\t000\t00000\t0\t0000\t0");
    }
}

TEST_F(CliTest, FindPrintsItsResultLinesBeforeTheDump) {
    // The numbers in a test file are octal, so 377 is 255 and is stored in cells 10 and 255. The
    // searches below write the same word as fF in base 16, 3333 in base 4 and 255 in base 10.
    const std::string file = File("two.dat", "SA 10\n377\nSA 255\n377\n");
    const std::string both = "Искомое слово найдено по адресам:\n0A (10)\nFF (255)\n";
    const std::string last = "Искомое слово найдено по адресам:\nFF (255)\n";
    const std::string none = "В памяти не найдено указанное слово\n";
    // The start cell is included in the search: from 10 both cells are found, from 11 only cell
    // 255. An empty word is no failure and prints nothing, not even the line that says nothing was
    // found. The last case chains three searches, whose results must come in the order given.
    struct Case {
        Args find;
        std::string printed;
    } const cases[] = {
        {{"find", "16", "fF"}, both},
        {{"find", "4", "3333", "10"}, both},
        {{"find", "8", "377", "11"}, last},
        {{"find", "10", "255", "255"}, last},
        {{"find", "10", "7"}, none},
        {{"find", "16", ""}, ""},
        {{"find", "16", "ff", "11", "find", "10", "1", "find", "16", "ff"}, last + none + both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.find));
        Args args{"load", file};
        args.insert(args.end(), c.find.begin(), c.find.end());
        const Result r = RunInProcess(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        ASSERT_TRUE(r.out.starts_with(c.printed)) << r.out.substr(0, 200);
        // Cuts off the expected lines and looks at what comes right after them, so a stray blank
        // line or an extra result would be noticed.
        EXPECT_TRUE(r.out.substr(c.printed.size()).starts_with(" RA(10)=")) << "the dump follows at once";
    }
}

TEST_F(CliTest, DisasmPrintsItsCellsAsTheStateIsThenBeforeTheDump) {
    // Cells 10 to 13 get four words that show different operand forms. For example 011400 is 0001
    // 0 011 000 00000 in binary: the operation LD, register R1, then the fields 3, 0 and 0. The
    // word 177777 has each bit set and so gives the largest value of each field, [7, 7, 31].
    const std::string file = File("prog.dat", "SA 10\n011400\n160030\n144021\n177777\n");
    // The first disasm comes before the load and sees a zero in cell 255. Two equal bounds, as in
    // 0 0, print a single cell, so the end is included.
    const Result r = RunInProcess({"disasm", "255", "load", file, "disasm", "10", "13", "disasm", "0", "0"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string printed =
        "FF (255)\t000000\tHLT\n"
        "0A (10)\t011400\tLD R1, [3, 0, 0]\n"
        "0B (11)\t160030\tJZ 24\n"
        "0C (12)\t144021\tJMP R2, 17\n"
        "0D (13)\t177777\tJC R2, [7, 7, 31]\n"
        "00 (0)\t000000\tHLT\n";
    ASSERT_TRUE(r.out.starts_with(printed)) << r.out.substr(0, 300);
    EXPECT_TRUE(r.out.substr(printed.size()).starts_with(" RA(10)=")) << "the dump follows at once";
    // Counts newlines over the whole output: six cells and the 265 lines of the dump make 271, so
    // nothing else may be printed between or after them.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6 + kDumpLines);
    const Result all = RunInProcess({"disasm"});
    // Without bounds disasm covers the whole memory, one line for each of the 256 cells.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 256 + kDumpLines);
}

TEST_F(CliTest, FailedCommandEndsTheRunWithItsMessageAndTheDump) {
    const std::string missing = (dir_ / "missing.dat").string();
    // The second word holds an 8, which is no octal digit. By then 1 is already stored in cell 20,
    // and the 2 after the bad line is never reached, so the end of this test can show that a
    // failed load keeps what it stored so far.
    const std::string broken = File("broken.dat", "SA 20\n1\n18\n2\n");
    // RA 8 makes execution start at cell 8, and octal 140010 is a jump to 8. Such a program never
    // halts, so run can end only at the step limit.
    const std::string loop = File("loop.dat", "SA 8\nRA 8\n140010\n");  // jumps to itself
    // Nearly each case has a further command after the one that fails, mostly a step. If it were
    // carried out, SAK would move on and the expected line would not match. In the first case two
    // steps come before the failure and count: SAK stays at 2.
    struct Case {
        Args args;
        int status;
        std::string err;  // exact, or the beginning of the one line for status 4
        const char* sak;
    } const cases[] = {
        {{"step", "2", "load", missing, "step", "5"},
         1,
         "Ошибка открытия файла \"" + missing + "\": нет такого файла\n",
         "SAK(10)=2; SAK(16)=02; SAK(2)=00000010"},
        {{"load", broken, "step"},
         1,
         "Ошибка в восьмеричном числе 18\n",
         "SAK(10)=0; SAK(16)=00; SAK(2)=00000000"},
        {{"find", "8", "19", "step"},
         1,
         "Неправильное число 19 в 8 системе счисления\n",
         "SAK(10)=0; SAK(16)=00; SAK(2)=00000000"},
        {{"find", "10", "65536"},
         1,
         "Неправильное двухбайтовое слово 65536 в 10 системе счисления\n",
         "SAK(10)=0; SAK(16)=00; SAK(2)=00000000"},
        {{"find", "10", "12a", "step"},
         4,
         "Необработанная ошибка: ",
         "SAK(10)=0; SAK(16)=00; SAK(2)=00000000"},
        {{"find", "16", "1|2", "step"},
         4,
         "Необработанная ошибка: ",
         "SAK(10)=0; SAK(16)=00; SAK(2)=00000000"},
        {{"--max-steps", "1000", "load", loop, "run", "find", "10", "0", "step"},
         3,
         "Достигнут предел числа шагов (1000): команда останова не выполнена\n",
         "SAK(10)=8; SAK(16)=08; SAK(2)=00001000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Result r = RunInProcess(c.args);
        EXPECT_EQ(r.status, c.status);
        // For status 4 only the beginning of the message is fixed; what must hold besides is that
        // it is a single line closed by a newline. The other statuses are compared to the letter.
        if (c.status == 4) {
            EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
            EXPECT_EQ(Lines(r.err).size(), 1U) << r.err;
            EXPECT_TRUE(r.err.ends_with("\n"));
        } else {
            EXPECT_EQ(r.err, c.err);
        }
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), kDumpLines) << "the dump alone: nothing after the failure ran";
        EXPECT_EQ(lines[kSakLine], c.sak);
    }
    // What the broken file stored before its bad line stays.
    EXPECT_EQ(Lines(RunInProcess({"load", broken}).out)[9 + 20],
              "14 (20)\t0000\t0\t000\t000\t00001\t1\t0001\t1");
}

// --- Debugging commands ----------------------------------------------------

// Counts in R1 without end: 10 add 1, 11 store into cell 21, 12 jump to 10.
constexpr const char* kCounter = "SA 10\n030024\n020025\n140012\nSA 20\n1\nRA 10\n";

// The arguments that load file, then give the commands; a --max-steps N
// at their front goes before the load.
Args AfterLoading(const std::string& file, const Args& commands) {
    Args args;
    // The commands may not be empty, since the first one is read at once.
    auto command = commands.begin();
    // Options are refused after a command, so a leading --max-steps with its number has to be
    // moved in front of the load. From --max-steps 5 until 200 comes --max-steps 5 load FILE until
    // 200.
    if (*command == "--max-steps") {
        args = {command[0], command[1]};
        command += 2;
    }
    args.insert(args.end(), {"load", file});
    args.insert(args.end(), command, commands.end());
    return args;
}

// Commands after loading the counter: their status, their messages and the
// SAK line of the dump.
struct CounterCase {
    // May begin with --max-steps and its number; the load of the counter is added by AfterLoading
    // and is not written here.
    Args commands;
    int status;
    // The whole of stderr, with an empty string for a case that must say nothing.
    std::string err;
    const char* sak;
};

// Loads the program anew for each case, so the cases do not affect one another. An ASSERT ends
// only the function it stands in: a dump of the wrong length skips the remaining cases here, but
// the calling test goes on.
void RunOnTheCounter(const std::string& counter, std::span<const CounterCase> cases) {
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.commands));
        const Result r = RunInProcess(AfterLoading(counter, c.commands));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), kDumpLines);
        EXPECT_EQ(lines[kSakLine], c.sak);
    }
}

TEST_F(CliTest, BackBreakUntilAndExpect) {
    const std::string counter = File("counter.dat", kCounter);
    // One round of the counter is three instructions, at 10, 11 and 12. Seven steps give R1 = 3,
    // one step back gives 2, and six more return to the start. A run from a breakpoint moves off
    // it first: the second run to 12 makes a whole round, and R1 becomes 2. The second until 11
    // does the same. A step back beyond the history changes nothing, so SAK stays at 10. Where an
    // expectation has failed and a later command fails too, the status is 1, not 5.
    const CounterCase cases[] = {
        {{"step", "7", "back", "expect", "R1=2", "back", "6", "expect", "R1=0", "expect", "M21=0"},
         0,
         "",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"step", "3", "back", "4", "step"},
         1,
         "Шаг назад невозможен: запрошено шагов назад 4, в истории команд 3\n",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"break", "12", "run", "expect", "R1=1", "run", "expect", "R1=2", "expect", "M21=2"},
         0,
         "",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"until", "11", "until", "11", "expect", "R1=2", "expect", "SAK=013"},
         0,
         "",
         "SAK(10)=11; SAK(16)=0B; SAK(2)=00001011"},
        {{"--max-steps", "5", "until", "200"},
         3,
         "Достигнут предел числа шагов (5): ячейка 200 так и не достигнута\n",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        // Every failed expectation is told, the commands go on, the status is 5.
        {{"step", "3", "expect", "R1=2", "expect", "R1=1", "expect", "M21=0177777", "expect", "Z=1", "step"},
         5,
         "Не выполнено ожидание R1=2: фактическое значение 1\n"
         "Не выполнено ожидание M21=0177777: фактическое значение 1 (01)\n"
         "Не выполнено ожидание Z=1: фактическое значение 0\n",
         "SAK(10)=11; SAK(16)=0B; SAK(2)=00001011"},
        // A failure that ends the commands gives its own status.
        {{"expect", "R1=5", "back"},
         1,
         "Не выполнено ожидание R1=5: фактическое значение 0\n"
         "Шаг назад невозможен: запрошено шагов назад 1, в истории команд 0\n",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
    };
    RunOnTheCounter(counter, cases);
}

// set is undone by back as an instruction is; watch stops run and until
// right after the write and says so; back-to-write lands before the writer.
TEST_F(CliTest, SetWatchAndBackToWrite) {
    const std::string counter = File("counter.dat", kCounter);
    // Watched cells are told in hexadecimal with the decimal number in brackets, first the cell
    // that was written and then the cell of the instruction that wrote it.
    const std::string watched = "Остановлено после записи в ячейку 15 (21) командой из ячейки 0B (11).\n";
    // RP gives the flags as one number, C worth 4 and Z worth 2: C=1 gives 4, Z=1 then 6, C=0 then
    // 2. Thirty steps are ten rounds, so M21 is 10; back-to-write M21 lands at cell 11 with R1 =
    // 10, and a step writes the cell again. Going to the writer of R1 lands at cell 10 with R1 =
    // 9. Cell 20 is read in each round but never written, so watching it stops nothing. A set is
    // not an instruction, so back-to-write finds no writer for M22 and leaves the state as it was.
    const CounterCase cases[] = {
        {{"set", "M20=5", "step", "expect", "R1=5", "back", "expect", "R1=0", "back", "expect", "M20=1"},
         0,
         "",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"set",    "C=1",        "expect", "RP=4",     "set",    "Z=1",  "expect",
          "RP=6",   "set",        "C=0",    "expect",   "RP=2",   "set",  "R2=-1",
          "expect", "R2=0177777", "set",    "RK=65535", "expect", "RK=-1"},
         0,
         "",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"set", "SAK=11", "step", "expect", "M21=0", "set", "SAK=10", "step", "2", "expect", "M21=1"},
         0,
         "",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"watch", "21", "run", "expect", "R1=1", "run", "expect", "M21=2"},
         0,
         watched + "Остановлено после записи в ячейку 15 (21) командой из ячейки 0B (11).\n",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"watch", "21", "until", "12", "expect", "R1=1"},
         0,
         watched,
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"--max-steps", "5", "watch", "8", "watch", "20", "run"},  // never written
         3,
         "Достигнут предел числа шагов (5): команда останова не выполнена\n",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"step", "30", "back-to-write", "M21", "expect", "R1=10", "step", "expect", "M21=10"},
         0,
         "",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"step", "30", "back-to-write", "R1", "expect", "R1=9"},
         0,
         "",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"step", "5", "set", "M22=3", "back-to-write", "M22", "step"},
         1,
         "В истории нет команды, которая записала ячейку 16 (22).\n",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"step", "4", "back-to-write", "R2"},
         1,
         "В истории нет команды, которая изменила регистр R2.\n",
         "SAK(10)=11; SAK(16)=0B; SAK(2)=00001011"},
    };
    RunOnTheCounter(counter, cases);
    // The JSON carries the same stop as data: the cell and the instruction's cell as decimal
    // numbers, and two instructions, the ADD at 10 and the ST at 11.
    const Result json = RunInProcess({"--json", "load", counter, "watch", "21", "run"});
    EXPECT_NE(json.out.find(
                  R"("stop":"watch","watch":{"cell":21,"instruction":11},"statistics":{"instructions":2,)"),
              std::string::npos)
        << json.out;
}

// The counter as a source, with labels; Z and M5 are labels too, and lose to
// the flag and the cell of the same names.
constexpr const char* kLabelledCounter =
    ".START LOOP\n.ORG 10\nLOOP: ADD R1, ONE\nST R1, COUNT\nJMP LOOP\n.ORG 20\nONE: .WORD 1\n"
    "COUNT: .WORD 0\nZ: .WORD 0\nM5: .WORD 7\n";

// The programs whose labels are known: the source itself, a test file with
// the assembler's debug information beside it, and one with its source
// beside it; and a test file with neither.
struct LabelledFiles {
    // The order matters, since tests pick entries by index: 0 is the source, 1 the test file with
    // debug information beside it, 2 the test file with its source beside it.
    std::vector<std::string> known;
    std::string bare;
};

LabelledFiles WriteLabelledCounter(const test_support::TempFolder& folder) {
    // Errors are ignored here, because the source is a constant that has to assemble; the next
    // lines use the program without a check.
    const AssemblyResult assembled = Assemble(kLabelledCounter, [](const SourceError&) {});
    const std::string test = TestFileText(*assembled.program);
    // The debug information names counter.vasm as its source but is saved as debug.vdbg. What ties
    // it to debug.dat is the shared base name in the same folder.
    const std::string debug = DebugInfoText(DebugInfoOf(*assembled.program, "counter.vasm"));
    // The paths of these two files are not returned. Loading the .dat file has to find its
    // neighbour without being told, and that is what the tests are about.
    folder.Write("beside.vasm", kLabelledCounter);
    folder.Write("debug.vdbg", debug);
    return {{folder.Write("counter.vasm", kLabelledCounter).string(),
             folder.Write("debug.dat", test).string(), folder.Write("beside.dat", test).string()},
            folder.Write("bare.dat", test).string()};
}

// expect, set, watch and back-to-write take a label where a cell stands;
// a label the program lacks fails the expectation, and ends the commands
// with status 1 for the others.
TEST_F(CliTest, LabelsNameCellsWhenTheProgramsLabelsAreKnown) {
    const LabelledFiles files = WriteLabelledCounter(folder_);
    const std::string watched = "Остановлено после записи в ячейку 15 (21) командой из ячейки 0B (11).\n";
    // ONE is cell 20 and COUNT cell 21, so ONE+1 and COUNT-1 name each other's cell, and count
    // shows that labels ignore case. Where a label shares a name with a flag or a cell, the flag
    // or cell is meant: set Z=1 changes RP and leaves cell 22 at 0, and M5 reads cell 5, not the 7
    // stored under the label M5. The offset in COUNT+250 passes the argument check, but 21 + 250 =
    // 271 is known only once the labels are, so it fails as a command with status 1 and not as a
    // usage error.
    const CounterCase cases[] = {
        {{"set", "ONE=3", "step", "2", "expect", "COUNT=3", "expect", "count=3", "expect", "ONE+1=3",
          "expect", "COUNT-1=3"},
         0,
         "",
         "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"set", "Z=1", "expect", "RP=2", "expect", "M22=0", "expect", "M5=0"},
         0,
         "",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"watch", "COUNT", "run", "expect", "M21=1"}, 0, watched, "SAK(10)=12; SAK(16)=0C; SAK(2)=00001100"},
        {{"step", "30", "back-to-write", "COUNT", "expect", "R1=10"},
         0,
         "",
         "SAK(10)=11; SAK(16)=0B; SAK(2)=00001011"},
        {{"expect", "SUM=1", "expect", "R1=0", "step"},
         5,
         "Не выполнено ожидание SUM=1: в программе нет метки «SUM»\n",
         "SAK(10)=11; SAK(16)=0B; SAK(2)=00001011"},
        {{"set", "SUM=1", "step"},
         1,
         "Команда set SUM=1 не выполнена: в программе нет метки «SUM»\n",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"watch", "SUM", "step"},
         1,
         "Команда watch SUM не выполнена: в программе нет метки «SUM»\n",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
        {{"back-to-write", "COUNT+250"},
         1,
         "Команда back-to-write COUNT+250 не выполнена: «COUNT+250» — ячейка 271, а ячейки бывают от 0 до "
         "255\n",
         "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010"},
    };
    // The same cases run over the three ways of knowing the labels and must give the same result
    // in each, SAK line included.
    for (const std::string& file : files.known) {
        SCOPED_TRACE(file);
        RunOnTheCounter(file, cases);
    }
    // With no labels at all the message differs from the one for a single missing label: it tells
    // which files would supply them. The status is 5 all the same, since expect counts this as a
    // failed expectation.
    const Result bare = RunInProcess({"load", files.bare, "expect", "COUNT=0"});
    EXPECT_EQ(bare.status, 5);
    EXPECT_EQ(bare.err,
              "Не выполнено ожидание COUNT=0: метка «COUNT» неизвестна: у программы нет меток (нужен её "
              "исходный текст .vasm или файл меток .vdbg рядом с тестовым файлом)\n");
    // Each load brings its own labels.
    const Result each =
        RunInProcess({"--each", files.known[1], files.bare, "--", "set", "COUNT=4", "expect", "M21=4"});
    // The file without labels comes second on purpose. If the labels of the first file were kept,
    // its set COUNT=4 would succeed; instead it fails with status 1. The next column is the number
    // of instructions executed, zero in both rows because set executes none.
    EXPECT_EQ(each.out, files.known[1] + "\t0\t0\t0\n" + files.bare + "\t1\t0\t0\n");
}

// The trace names the cells that instructions reach by the program's labels
// once they are known; without them it is the plain trace.
TEST_F(CliTest, TraceNamesCellsByTheProgramsLabels) {
    const LabelledFiles files = WriteLabelledCounter(folder_);
    // Picks the instruction texts out of a whole output. A trace line has exactly five fields
    // separated by tabs, the text being the fourth, while a memory line of the dump has nine, so
    // the count of fields tells them apart.
    const auto texts = [](const std::string& out) {
        std::vector<std::string> column;
        for (const std::string& line : Lines(out)) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
            if (fields.size() == 5) column.push_back(fields[3]);
        }
        return column;
    };
    const std::vector<std::string> named{"ADD R1, ONE", "ST R1, COUNT", "JMP LOOP", "ADD R1, ONE"};
    for (const std::string& file : files.known) {
        SCOPED_TRACE(file);
        const Result r = RunInProcess({"--trace", "load", file, "step", "4"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(texts(r.out), named);
        // Only the text column uses the label. The numbers beside it stay plain: cell 21 in RA and
        // PC, M21 for the write, and 8213 in RK, which is octal 020025.
        EXPECT_EQ(Lines(r.out)[1], "2\t11\t020025\tST R1, COUNT\tRA=21 PC=21 SAK=12 RS=1 RK=8213 M21=1");
    }
    // The same four words without labels: the operands fall back to cell numbers, 20 for ONE, 21
    // for COUNT and 10 for LOOP.
    const Result bare = RunInProcess({"--trace", "load", files.bare, "step", "4"});
    EXPECT_EQ(texts(bare.out), (std::vector<std::string>{"ADD R1, 20", "ST R1, 21", "JMP 10", "ADD R1, 20"}));
    // A second load without labels traces plain texts again.
    const Result both = RunInProcess({"--trace", "load", files.known[0], "step", "load", files.bare, "step"});
    // The same process loads two files, so labels that outlived the first load would show up in
    // the second line as ONE.
    EXPECT_EQ(texts(both.out), (std::vector<std::string>{"ADD R1, ONE", "ADD R1, 20"}));
}

// A text longer than the trace's field (a long label of a debug file, in
// Cyrillic) is cut at a character, never inside one.
TEST_F(CliTest, TraceCutsALongInstructionTextAtACharacter) {
    const AssemblyResult assembled = Assemble(kLabelledCounter, [](const SourceError&) {});
    DebugInfo info = DebugInfoOf(*assembled.program, "counter.vasm");
    // Changes only the debug information; the program words and the file long.dat stay those of
    // the counter. The text "ADD R1, " takes 8 bytes and the label up to its last whole letter
    // that fits takes 31, because Cyrillic letters take two bytes and the underscore one. That
    // makes 39, and the next letter would need bytes 40 and 41.
    for (ProgramLabel& label : info.labels)
        if (label.name == "ONE") label.name = "ЕДИНИЦА_СЧЁТЧИКОВ_ЦИКЛА";
    folder_.Write("long.vdbg", DebugInfoText(info));
    const std::string file = File("long.dat", TestFileText(*assembled.program));
    const Result r = RunInProcess({"--trace", "load", file, "step"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 40 bytes would end inside the "В".
    EXPECT_EQ(Lines(r.out)[0], "1\t10\t030024\tADD R1, ЕДИНИЦА_СЧЁТЧИКО\tRA=20 PC=20 SAK=11 RK=12308 R1=1");
}

// --json lists each failed expectation: what was checked, the expected value
// in the form of the actual one, the actual value and the message.
TEST_F(CliTest, JsonListsEachFailedExpectation) {
    const LabelledFiles files = WriteLabelledCounter(folder_);
    const Result r =
        RunInProcess({"--json", "load", files.known[0], "step", "2", "expect", "R1=1", "expect", "R1=65535",
                      "expect", "RK=-1", "expect", "COUNT=0177776", "expect", "SUM=0", "expect", "Z=1"});
    EXPECT_EQ(r.status, 5);
    // The expected number is turned into the form in which the actual one is shown: R1 and cells
    // are signed, so 65535 becomes -1 and 0177776 becomes -2, while RK is unsigned, so -1 becomes
    // 65535. The message keeps what was typed. A missing label gives null for both cell and actual
    // value. One raw string uses the delimiter j, because its text contains a bracket followed by
    // a quote, which would end a plain R"( string early.
    EXPECT_NE(r.out.find(R"("failed_expectations":5,"failures":[)"
                         R"({"what":"R1","cell":null,"expected":-1,"actual":1,)"
                         R"("message":"Не выполнено ожидание R1=65535: фактическое значение 1"},)"
                         R"({"what":"RK","cell":null,"expected":65535,"actual":8213,)"
                         R"("message":"Не выполнено ожидание RK=-1: фактическое значение 8213"},)"
                         R"({"what":"COUNT","cell":21,"expected":-2,"actual":1,)"
                         R"j("message":"Не выполнено ожидание COUNT=0177776: фактическое значение 1 (01)"},)j"
                         R"({"what":"SUM","cell":null,"expected":0,"actual":null,)"
                         R"("message":"Не выполнено ожидание SUM=0: в программе нет метки «SUM»"},)"
                         R"({"what":"Z","cell":null,"expected":1,"actual":0,)"
                         R"("message":"Не выполнено ожидание Z=1: фактическое значение 0"}],"status":5})"),
              std::string::npos)
        << r.out;
}

// The strings of a failed expectation stay valid JSON whatever bytes they
// hold: quotes, backslashes and control bytes escaped, bytes that start no
// character replaced.
TEST(CliJson, FailureStringsAreEscaped) {
    DumpSummary summary;
    summary.failedExpectations = 1;
    // The values stand in the order what, cell, expected, actual, message. The empty cell must
    // come out as null, and the message mixes the kinds of bytes that need different treatment,
    // with valid characters after them that must pass unchanged.
    summary.failures.push_back({"A\"B", std::nullopt, 1, 2, "x\\y\n\x01\xff «z»"});
    std::string json;
    AppendJsonSummary(json, summary);
    EXPECT_EQ(json, R"({"executed":0,"failed_expectations":1,"failures":[)"
                    R"({"what":"A\"B","cell":null,"expected":1,"actual":2,)"
                    R"("message":"x\\y\n\u0001)"
                    "\xEF\xBF\xBD"
                    R"( «z»"}],"status":0})"
                    "\n");
}

TEST_F(CliTest, ExpectationsOnEveryRegisterAndFlag) {
    // R1 := -3 from cell 30, R2 := 7 from cell 31, R2 := R2 - 7: Z set.
    const std::string file = File("p.dat", "SA 10\n010036\n014037\n044037\n0\nSA 30\n177775\n7\nRA 10\n");
    // SAK is 14 because the halt at cell 13 is executed as well and moves it on. R1 is checked as
    // -3, as 0177775 and as 65533: these are three spellings of the same 16 bits, and each has to
    // match. RP=2 is the Z flag alone, as the three flag checks confirm one by one.
    const Result good =
        RunInProcess({"load",       file,     "run",      "expect", "RA=13", "expect", "PC=31", "expect",
                      "SAK=14",     "expect", "RS=0",     "expect", "RK=0",  "expect", "R1=-3", "expect",
                      "R1=0177775", "expect", "R1=65533", "expect", "R2=0",  "expect", "RP=2",  "expect",
                      "C=0",        "expect", "Z=1",      "expect", "S=0",   "expect", "M30=-3"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.err, "");
    // A word that differs in the sign bit alone is another word.
    const Result bad = RunInProcess({"load", file, "run", "expect", "RA=30", "expect", "RP=3", "expect",
                                     "R1=32765", "expect", "M30=077775"});
    // 32765 and 077775 are one number and differ from the stored 65533 only in the top bit. The
    // messages show the actual value as signed, and for a memory cell also in octal.
    EXPECT_EQ(bad.status, 5);
    EXPECT_EQ(bad.err,
              "Не выполнено ожидание RA=30: фактическое значение 13\n"
              "Не выполнено ожидание RP=3: фактическое значение 2\n"
              "Не выполнено ожидание R1=32765: фактическое значение -3\n"
              "Не выполнено ожидание M30=077775: фактическое значение -3 (0177775)\n");
}

TEST_F(CliTest, TraceGoesToStdoutBeforeTheDumpOrIntoItsFile) {
    const std::string counter = File("counter.dat", kCounter);
    // The search comes before the step back, so cell 21 still holds 1 and is found along with cell
    // 20. The step back afterwards changes the dump but takes no trace line away.
    const Result r = RunInProcess({"--trace", "load", counter, "step", "4", "find", "10", "1", "back"});
    const auto lines = Lines(r.out);
    // Four trace lines, three lines of the search (its heading and two cells) and then the dump.
    ASSERT_EQ(lines.size(), 4 + 3 + kDumpLines);
    EXPECT_EQ(lines[0], "1\t10\t030024\tADD R1, 20\tRA=20 PC=20 SAK=11 RK=12308 R1=1");
    EXPECT_EQ(lines[1], "2\t11\t020025\tST R1, 21\tRA=21 PC=21 SAK=12 RS=1 RK=8213 M21=1");
    // The last field lists what the instruction changed. R1 stays as it was during a store and so
    // is missing here, while RS goes from 0 to 1 and appears.
    EXPECT_EQ(lines[2], "3\t12\t140012\tJMP 10\tRA=0 PC=10 SAK=10 RS=0 RK=49162");
    EXPECT_EQ(lines[3], "4\t10\t030024\tADD R1, 20\tRA=20 PC=20 SAK=11 RK=12308 R1=2");
    EXPECT_EQ(lines[4], "Искомое слово найдено по адресам:") << "in order with what else is printed";
    EXPECT_EQ(lines[6], "15 (21)");
    // The fourth instruction, which set RA to 20, has been undone, so the dump shows the RA = 0
    // that the jump before it left.
    EXPECT_TRUE(lines[7].starts_with(" RA(10)=0;")) << "after the step back";

    const std::string traceFile = (dir_ / "trace.txt").string();
    const Result toFile = RunInProcess({"--trace=" + traceFile, "load", counter, "step", "4"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(Lines(toFile.out).size(), kDumpLines);
    // The file must hold exactly the text that went to stdout before the search result, so both
    // targets get the same lines.
    EXPECT_EQ(ReadAll(traceFile), r.out.substr(0, r.out.find("Искомое")));

    const std::string folder = dir_.string();  // a folder cannot be written as a file
    const Result refused = RunInProcess({"--trace=" + folder, "load", counter, "step", "4"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Ошибка открытия файла трассировки \"" + folder + "\": это папка\n");
    // The dump alone: it is still printed after the refusal, and no trace line has slipped into
    // stdout in place of the file.
    EXPECT_EQ(Lines(refused.out).size(), kDumpLines);
}

// The number of instructions that a JSON dump says were executed.
std::uint64_t Executed(const std::string& json) {
    // Reads the digits after the key and stops at the comma that follows. If the key is missing,
    // the result is the largest 64-bit number, so a test that expects a small count fails and
    // cannot pass by accident.
    const std::string key = "\"executed\":";
    const std::size_t at = json.find(key);
    return at == std::string::npos ? ~std::uint64_t{0} : std::stoull(json.substr(at + key.size()));
}

// An endless loop (JMP 8 at cell 8) under a step bound far above what a
// trace that stops at once lets run.
const Args kEndlessRun = {"--json", "--max-steps", "100000000", "load"};
// Octal 140010 jumps to cell 8, where it stands itself, so each instruction gives one trace line
// and no halt is ever reached.
constexpr const char* kEndlessLoop = "SA 8\nRA 8\n140010\n";
// A hundredth of the step bound in kEndlessRun. It leaves room for lines that are buffered before
// a write fails, and is still far below a run that went on to its bound.
constexpr std::uint64_t kPromptly = 1'000'000;

// A trace that cannot be opened is refused at once with its reason and
// nothing runs (a pipe without a reader would have its open wait forever);
// one that cannot be written ends the run right after the instruction whose
// line was lost.
TEST_F(CliTest, ATraceThatCannotBeOpenedOrWrittenEndsAtOnce) {
    const std::string loop = File("loop.dat", kEndlessLoop);
    const std::string pipe = (dir_ / "pipe").string();
    // A named pipe that nobody reads. Opening it for writing in the usual blocking way would wait
    // for a reader, so a test that hangs here points to how the trace file is opened.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string refused = "Ошибка открытия файла трассировки \"";
    // Two targets are refused on opening and give status 1 with the path in the message. /dev/full
    // opens well and fails on writing for lack of space, which gives status 4.
    const struct {
        std::string target;
        int status;
        std::string err;
    } cases[] = {
        {dir_.string(), 1, refused + dir_.string() + "\": это папка\n"},
        {pipe, 1, refused + pipe + "\": канал никто не читает\n"},
        {"/dev/full", 4, "Необработанная ошибка: не удалось записать трассировку: на диске нет места\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // kEndlessRun ends with the word load, so the file and the command are added at the end;
        // the trace option goes to the front, since options must come before commands.
        Args args = kEndlessRun;
        args.insert(args.begin(), "--trace=" + c.target);
        args.insert(args.end(), {loop, "run"});
        const Result r = RunInProcess(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // The refused cases need this check too: they print a JSON dump as well, and its count
        // shows that the endless program did not run.
        EXPECT_LT(Executed(r.out), kPromptly);
    }
}

// A step cut short by a trace that cannot be written counts the instructions
// it executed, as a run does, not the count it was given.
TEST_F(CliTest, AStepCutShortByItsTraceCountsWhatItExecuted) {
    const std::string loop = File("loop.dat", kEndlessLoop);
    std::vector<std::uint64_t> executed;
    // The two commands get the same bound by different ways, run through --max-steps and step
    // through its own count. The trace fails at the same line in both, so the two counts can be
    // compared.
    for (const Args& command : {Args{"run"}, Args{"step", "100000000"}}) {
        SCOPED_TRACE(command[0]);
        Args args = kEndlessRun;
        args.insert(args.begin(), "--trace=/dev/full");
        args.push_back(loop);
        args.insert(args.end(), command.begin(), command.end());
        const Result r = RunInProcess(args);
        EXPECT_EQ(r.status, 4);
        executed.push_back(Executed(r.out));
    }
    // Without this the next check could pass with two zeros. It shows that some instructions ran
    // before the failed write was noticed.
    EXPECT_GT(executed[1], 0U);
    EXPECT_EQ(executed[1], executed[0]);
}

// A reader of the trace or of stdout that goes away is a failed write like
// any other: said, status 4, the run ended; not a silent end by SIGPIPE.
TEST_F(CliTest, AReaderThatGoesAwayIsAFailedWrite) {
    const std::string loop = File("loop.dat", kEndlessLoop);
    const fs::path pipe = dir_ / "pipe";
    for (const bool toStdout : {false, true}) {
        SCOPED_TRACE(toStdout ? "stdout" : "trace file");
        // Made anew in each round, because the round ends by removing the pipe; the second mkfifo
        // would fail if the name were still taken.
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // Opened first, so that the program finds a reader.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // Opening for reading with O_NONBLOCK returns at once even without a writer. O_CLOEXEC
        // keeps the started program from inheriting this end: if it did, the pipe would still have
        // a reader after the test closes its own, and the writes would not fail.
        ASSERT_GE(reader, 0);
        Args args = kEndlessRun;
        args.insert(args.begin(), toStdout ? "--trace" : "--trace=" + pipe.string());
        args.insert(args.end(), {loop, "run"});
        // In the stdout round the pipe itself takes the program's output, both trace and dump. In
        // the other round stdout goes to a plain file, so that the dump can be read afterwards.
        const fs::path out = toStdout ? pipe : dir_ / "stdout";
        int status = -1;
        // RunProcess returns only when the program has ended, and the program ends only after the
        // test has closed the reader. The two have to overlap, hence the thread.
        std::thread program(
            [&] { status = test_support::RunProcess(VORN_CLI_PATH, args, out, dir_ / "stderr"); });
        pollfd ready{reader, POLLIN, 0};
        // Waits without a time limit until the program has written something. Since the reader
        // does not block, a read before that would find no data.
        EXPECT_EQ(::poll(&ready, 1, -1), 1);
        char some[4096];
        // One successful read proves that the program was already writing. The reader is closed
        // only after it, so the failure is that of a reader who leaves and not of one who was
        // never there.
        EXPECT_GT(::read(reader, some, sizeof some), 0);
        ::close(reader);
        // The thread writes status and uses args by reference, so it has to be joined before
        // status is read and before these variables go out of scope.
        program.join();
        EXPECT_EQ(status, 4) << "-1: ended by a signal";
        if (toStdout) {
            EXPECT_EQ(ReadAll(dir_ / "stderr"),
                      "Необработанная ошибка: не удалось записать результат: читатель канала закрыл его\n");
        } else {
            EXPECT_EQ(ReadAll(dir_ / "stderr"),
                      "Необработанная ошибка: не удалось записать трассировку: читатель канала закрыл его\n");
            // Can be checked only in this round, where stdout is a file with a complete JSON dump;
            // in the other round the dump had no reader left.
            EXPECT_LT(Executed(ReadAll(dir_ / "stdout")), kPromptly);
        }
        fs::remove(pipe);
    }
}

TEST_F(CliTest, ATraceFileThatIsAFileToLoadIsRefusedBeforeItIsOpened) {
    const std::string counter = File("counter.dat", kCounter);
    // A second name for the same file, so a comparison of path texts would not notice that trace
    // and program are one.
    fs::create_symlink(counter, dir_ / "link.dat");
    const fs::path previous = fs::current_path();
    // The cases use names relative to the folder. The current folder belongs to the whole process,
    // so it is put back after the loop; the loop uses EXPECT and not ASSERT, so a failed check
    // does not leave the function before that.
    fs::current_path(dir_);
    // Four ways to name the same file: the same relative name, ./ against the full path, a
    // symbolic link, and a name among the files of --each. In the last case the file is not the
    // first of the list, so each entry has to be compared. The refusal is a usage error with
    // status 2 and no dump.
    for (const Args& args : {Args{"--trace=counter.dat", "load", "counter.dat", "run"},
                             Args{"--trace=./counter.dat", "load", counter, "run"},
                             Args{"--trace=link.dat", "load", "counter.dat"},
                             Args{"--trace=counter.dat", "--each", "x.dat", "counter.dat", "--", "run"}}) {
        const Result r = RunInProcess(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("трассировка стёрла бы его до загрузки"), std::string::npos) << r.err;
    }
    fs::current_path(previous);
    // The real point of the test: opening the trace for writing would have emptied the program,
    // and its content is still complete.
    EXPECT_EQ(ReadAll(counter), kCounter);
}

TEST_F(CliTest, InstructionTextsReadOperandsWithoutABaseThroughCellZero) {
    // M[0] = 5: JMP with D = 19 goes to 5 + 5 + 19 = 29.
    const std::string file = File("zero.dat", "000005\nSA 10\nRA 10\n140023\n");
    // disasm and the trace have to show the same target, 29, and the state after the step confirms
    // it with PC and SAK at 29. RS = 5 is the content of cell zero. In the counter program that
    // cell holds 0, which is why its jump goes to the plain 10.
    const Result r = RunInProcess({"--trace", "load", file, "disasm", "10", "10", "step"});
    EXPECT_TRUE(r.out.starts_with("0A (10)\t140023\tJMP 29\n1\t10\t140023\tJMP 29\tRA=5 PC=29 SAK=29 RS=5"))
        << r.out.substr(0, 200);
}

TEST_F(CliTest, ASourceIsAssembledInMemoryAndLoaded) {
    const std::string source =
        File("add.vasm", ".START MAIN\n.ORG 16\nMAIN: LD R1, X\nADD R1, X\nHLT\nX: .WORD 21\n");
    // X holds 21 and is loaded and then added, so R1 ends as 42. Status and stderr show that a
    // source needs no separate assembling step before run.
    const Result r = RunInProcess({"load", source, "run", "expect", "R1=42"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Result each = RunInProcess({"--each", source, "--", "run", "expect", "R1=42"});
    // The columns after the file name are the status and the number of executed instructions: LD,
    // ADD and HLT make three.
    EXPECT_EQ(each.out, source + "\t0\t3\t0\n");

    std::string bad = ".ORG 16\nLD R3, 5\n";
    for (int i = 0; i < 40; ++i) bad += "FOO\n";
    const std::string broken = File("bad.vasm", bad);
    const Result refused = RunInProcess({"load", broken, "run"});
    EXPECT_EQ(refused.status, 1);
    const auto lines = Lines(refused.err);
    ASSERT_EQ(lines.size(), 31U);
    EXPECT_EQ(lines[0], broken + ":2:4: неизвестный регистр «R3»: есть только R1 и R2");
    EXPECT_EQ(lines[30], broken + ": … и ещё 11");
    EXPECT_EQ(Lines(refused.out).size(), kDumpLines);
    // Directory entries come in no fixed order, so the names are sorted before they are compared.
    // Only the two sources may be there: the assembled program goes straight into the machine's
    // memory.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"add.vasm", "bad.vasm"})) << "nothing written beside";
}

TEST_F(CliTest, EachRunsTheCommandsOnAFreshMachinePerFile) {
    const std::string counter = File("counter.dat", kCounter);
    const std::string halts = File("halts.dat", "SA 10\n030024\n0\nSA 20\n1\nRA 10\n");
    const std::string missing = (dir_ / "missing.dat").string();
    const Result r = RunInProcess({"--max-steps", "100", "--each", counter, missing, halts, "--", "step", "2",
                                   "load", "{}", "run", "expect", "R1=1"});
    EXPECT_EQ(r.status, 3) << "the first file that failed";
    // For the counter, 2 steps and the 100 allowed to run make 102. For the missing file only the
    // 2 steps before its load count. For the last one, 2 steps over empty memory plus ADD and HLT
    // make 4. So step is not limited by --max-steps, the load stands where {} is written, and a
    // file that fails does not keep the next one from running.
    EXPECT_EQ(r.out, counter + "\t3\t102\t0\n" + missing + "\t1\t2\t0\n" + halts + "\t0\t4\t0\n");
    // Messages get the name of their file in front, since one stderr serves the whole list. The
    // file that succeeded adds nothing.
    EXPECT_EQ(r.err, counter + ": Достигнут предел числа шагов (100): команда останова не выполнена\n" +
                         missing + ": Ошибка открытия файла \"" + missing + "\": нет такого файла\n");

    // Without a load of {}, the file is loaded first; --dump adds each dump.
    const Result dumped = RunInProcess({"--dump", "--each", halts, halts, "--", "run", "expect", "R1=1"});
    // The same file is given twice so that leftovers would show: on a shared machine the second
    // run would end with R1 = 2 and fail its expectation.
    EXPECT_EQ(dumped.status, 0) << "each run adds 1 to the R1 of a fresh machine";
    const auto lines = Lines(dumped.out);
    // Each file gives its summary line and then its dump, so the second summary stands at index
    // 266, right after the first block.
    ASSERT_EQ(lines.size(), 2 * (1 + kDumpLines));
    EXPECT_EQ(lines[0], halts + "\t0\t2\t0");
    EXPECT_EQ(lines[1 + kDumpLines], halts + "\t0\t2\t0");
    EXPECT_EQ(dumped.err, "");
}

TEST_F(CliTest, JsonDumpOnEveryStatusThatPrintsADump) {
    const std::string counter = File("counter.dat", kCounter);
    // The breakpoint at 12 stops the run after two instructions, well within the bound of 5, so
    // the stop is a breakpoint and the status 0.
    const Result r = RunInProcess({"--json", "--max-steps", "5", "load", counter, "break", "12", "run"});
    EXPECT_EQ(r.status, 0);
    // The beginning and the end of the JSON are compared to the letter, and the 256 memory values
    // between them are left out. The registers and the statistics have to agree: one ADD, one ST,
    // two instructions.
    EXPECT_TRUE(r.out.starts_with(R"({"RA":21,"PC":21,"SAK":12,"RS":1,"RK":8213,"R1":1,"R2":0,"RP":0,)"
                                  R"("C":0,"Z":0,"S":0,"memory":[0,0,)"))
        << r.out;
    EXPECT_TRUE(
        r.out.ends_with(R"(],"halted":false,"stop":"breakpoint","watch":null,)"
                        R"("statistics":{"instructions":2,"operations":{"HLT":0,"LD":0,"ST":1,"ADD":1,)"
                        R"("SUB":0,"MUL":0,"DIV":0,"OR":0,"SHR":0,"SHL":0,"CALL":0,"RET":0,"JMP":0,)"
                        R"("JS":0,"JZ":0,"JC":0}},"executed":2,"found":[],)"
                        R"("failed_expectations":0,"failures":[],"status":0})"
                        "\n"))
        << r.out;
    // The whole JSON object is a single line, so a caller can read it line by line.
    EXPECT_EQ(Lines(r.out).size(), 1U);
    // The same program without the breakpoint reaches the bound of 5: the status becomes 3 and the
    // stop reason changes, but a complete JSON dump is printed here as well.
    const Result limit = RunInProcess({"--json", "--max-steps", "5", "load", counter, "run"});
    EXPECT_EQ(limit.status, 3);
    EXPECT_NE(
        limit.out.find(R"("halted":false,"stop":"step-limit","watch":null,"statistics":{"instructions":5,)"),
        std::string::npos);
}

TEST_F(CliTest, NewCommandsMatchTheirGoldenOutputByteForByte) {
    const std::string examples = VORN_SOURCE_DIR "/examples/";
    // Alone, without its source beside it, the test file has no labels.
    const std::string alone = File("sum_array.dat", ReadAll(examples + "sum_array.dat"));
    // The first two cases run the same program; they differ only in whether its neighbours in the
    // examples folder can be found, and so in whether the trace shows labels. The status 5 of the
    // last case comes from an expectation that does not hold for each of the five files.
    struct Case {
        Args args;
        int status;
        const char* golden;
    } const cases[] = {
        {{"--trace", "load", alone, "run"}, 0, "sum_array_trace.txt"},
        {{"--trace", "load", examples + "sum_array.dat", "run"}, 0, "sum_array_trace_labels.txt"},
        {{"--json", "load", examples + "sum_array.dat", "run", "find", "10", "156", "expect", "M32=156"},
         0,
         "sum_array_json.txt"},
        {{"--each", examples + "muldiv.dat", examples + "search_target.dat", examples + "shifts.dat",
          examples + "subroutine.dat", examples + "sum_array.dat", "--", "run", "expect", "M32=156"},
         5,
         "examples_each.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const Result r = Spawn(c.args);
        EXPECT_EQ(r.status, c.status);
        std::string out = r.out;  // file names as the examples folder names them
        // Removes the folder from each place where it is printed, so the golden files do not
        // depend on where the source tree lies. Each pass shortens the text by one occurrence, so
        // the loop ends.
        for (std::size_t at; (at = out.find(examples)) != std::string::npos;) out.erase(at, examples.size());
        const std::string golden = ReadAll(VORN_SOURCE_DIR "/tests/cli_golden/" + std::string(c.golden));
        // A golden file that is missing or misnamed reads as empty; this check reports that as
        // such, before the comparison.
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(out, golden);
    }
}

// --- The real binary -------------------------------------------------------

TEST_F(CliTest, SampleRunMatchesTheGoldenDumpByteForByte) {
    // Goes through the real binary, so it covers what the in-process runs leave out: the handling
    // of the program's own arguments and the writing to the real stdout.
    const Result r = Spawn({"load", VORN_SOURCE_DIR "/examples/sum_array.dat", "run"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string golden = ReadAll(VORN_SOURCE_DIR "/tests/cli_golden/sum_array_run.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(r.out, golden);
}

TEST_F(CliTest, ProcessExitStatuses) {
    const std::string loop = File("loop.dat", "SA 8\nRA 8\n140010\n");
    // One or more cases for each of the statuses 0 to 4, seen from outside as the exit status of
    // the process. The search for 99999999999 ends with 4, while 65536 in an earlier test gives 1:
    // both are too large for a word, but they are told in different ways. The field dump tells
    // whether stdout must hold a dump.
    struct Case {
        Args args;
        int status;
        bool dump;
    } const cases[] = {
        {{"--help"}, 0, false},
        {{"step", "3"}, 0, true},
        {{"load", (dir_ / "missing.dat").string()}, 1, true},
        {{"bogus"}, 2, false},
        {{"step", "1" + std::string(4000, '0')}, 2, false},
        {{"--max-steps", "5", "load", loop, "run"}, 3, true},
        {{"find", "10", "99999999999"}, 4, true},
    };
    for (const Case& c : cases) {
        // One argument has 4001 digits, so the text shown with a failure is cut to 200 bytes.
        SCOPED_TRACE(::testing::PrintToString(c.args).substr(0, 200));
        const Result r = Spawn(c.args);
        EXPECT_EQ(r.status, c.status);
        // Three outcomes share this check: a dump of full length, the help text on stdout for
        // status 0 without a dump, and a usage error, which leaves stdout empty and puts the usage
        // text at the end of stderr.
        if (c.dump) {
            EXPECT_EQ(Lines(r.out).size(), kDumpLines);
        } else if (c.status == 0) {
            EXPECT_EQ(r.out, UsageText());
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.ends_with(UsageText()));
        }
    }
}

}  // namespace
}  // namespace vorn
