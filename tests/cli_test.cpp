// vorn-cli: argument checking, the commands, the exit statuses and the exact
// output. Most cases call the runner in-process; a few start the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

using Result = test_support::ProcessResult;

Result RunInProcess(const Args& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = RunCli(views, out, err);
    return {status, out.str(), err.str()};
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

constexpr int kDumpLines = 9 + 256;
constexpr int kSakLine = 2;

// A temporary folder of the test's own, for test files and captured output.
class CliTest : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& content) const {
        return folder_.Write(name, content).string();
    }

    // Starts the real vorn-cli and waits for it.
    Result Spawn(const Args& args) const { return test_support::RunCaptured(VORN_CLI_PATH, args, dir_); }

    test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.Path();
};

// --- Argument checking ---------------------------------------------------

struct ParseCase {
    Args args;
    Invocation expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.args);
}

class CliParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CliParse, GivesTheCommandsInOrder) {
    const std::vector<std::string_view> views(GetParam().args.begin(), GetParam().args.end());
    const ParsedArguments parsed = ParseArguments(views);
    ASSERT_TRUE(std::holds_alternative<Invocation>(parsed)) << std::get<UsageError>(parsed).reason;
    EXPECT_EQ(std::get<Invocation>(parsed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Valid, CliParse,
    ::testing::Values(
        ParseCase{{"run"}, {kUnbounded, {RunCommand{}}}},
        ParseCase{{"load", "a.dat", "run", "step"},
                  {kUnbounded, {LoadCommand{"a.dat"}, RunCommand{}, StepCommand{1}}}},
        ParseCase{{"step", "007", "run"}, {kUnbounded, {StepCommand{7}, RunCommand{}}}},
        ParseCase{{"step", "18446744073709551615"}, {kUnbounded, {StepCommand{18446744073709551615ULL}}}},
        ParseCase{{"--max-steps", "10", "run"}, {10, {RunCommand{}}}},
        ParseCase{{"--max-steps", "5", "--max-steps", "6", "run"}, {6, {RunCommand{}}}},
        // What follows load and find is their operand, whatever it looks like.
        ParseCase{{"load", "run"}, {kUnbounded, {LoadCommand{"run"}}}},
        ParseCase{{"find", "4", "step"}, {kUnbounded, {FindCommand{4, "step", 0}}}},
        ParseCase{{"find", "16", "", "run"}, {kUnbounded, {FindCommand{16, "", 0}, RunCommand{}}}},
        ParseCase{{"find", "8", "17", "255", "step", "2"},
                  {kUnbounded, {FindCommand{8, "17", 255}, StepCommand{2}}}},
        ParseCase{{"find", "10", "-5", "0"}, {kUnbounded, {FindCommand{10, "-5", 0}}}},
        ParseCase{{"disasm"}, {kUnbounded, {DisasmCommand{0, 255}}}},
        ParseCase{{"disasm", "16", "run"}, {kUnbounded, {DisasmCommand{16, 255}, RunCommand{}}}},
        ParseCase{{"disasm", "007", "7", "step", "3"}, {kUnbounded, {DisasmCommand{7, 7}, StepCommand{3}}}}));

class CliUsageError : public ::testing::TestWithParam<Args> {};

TEST_P(CliUsageError, PrintsTheUsageAndRunsNothing) {
    const Result r = RunInProcess(GetParam());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "no dump";
    EXPECT_TRUE(r.err.starts_with("vorn-cli: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with(UsageText())) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, CliUsageError,
    ::testing::Values(Args{}, Args{"bogus"}, Args{"RUN"}, Args{"load"}, Args{"step", "0"}, Args{"step", "-1"},
                      Args{"step", "18446744073709551616"}, Args{"step", std::string(30, '9')}, Args{"find"},
                      Args{"find", "16"}, Args{"find", "5", "1"}, Args{"find", "016x", "1"},
                      Args{"find", "", "1"}, Args{"find", "8", "1", "256"},
                      Args{"find", "8", "1", std::string(30, '7')}, Args{"--max-steps"},
                      Args{"--max-steps", "run"}, Args{"--max-steps", "0", "run"},
                      Args{"--max-steps", "1x", "run"}, Args{"--max-steps", "5"}, Args{"--verbose", "run"},
                      Args{"-", "run"}, Args{"run", "--max-steps", "5"}, Args{"run", "--help"},
                      Args{"disasm", "256"}, Args{"disasm", "0", "256"}, Args{"disasm", "5", "3"},
                      Args{"disasm", "-1"},
                      // The whole list is checked first: the load and run never happen.
                      Args{"load", "a.dat", "run", "step", "x"}));

TEST(CliHelp, PrintsTheUsageOnStdout) {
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
        out.setstate(std::ios::badbit);
        EXPECT_EQ(RunCli(views, out, err), 4);
        EXPECT_EQ(err.str(), "Необработанная ошибка: не удалось записать результат\n");
    }
}

// --- Running commands ------------------------------------------------------

TEST_F(CliTest, StepsAndRunsMoveSakAndTheDumpHasOneLineAPlace) {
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
        EXPECT_TRUE(r.out.ends_with("\n"));
        EXPECT_EQ(lines[kSakLine], c.sak);
        EXPECT_EQ(lines[9], "00 (0)\t0000\t0\t000\t000\t00000\t0\t0000\t0");
        EXPECT_EQ(lines[kDumpLines - 1], "FF (255)\t0000\t0\t000\t000\t00000\t0\t0000\t0");
    }
}

TEST_F(CliTest, FindPrintsItsResultLinesBeforeTheDump) {
    const std::string file = File("two.dat", "SA 10\n377\nSA 255\n377\n");
    const std::string both = "Искомое слово найдено по адресам:\n0A (10)\nFF (255)\n";
    const std::string last = "Искомое слово найдено по адресам:\nFF (255)\n";
    const std::string none = "В памяти не найдено указанное слово\n";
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
        EXPECT_TRUE(r.out.substr(c.printed.size()).starts_with(" RA(10)=")) << "the dump follows at once";
    }
}

TEST_F(CliTest, DisasmPrintsItsCellsAsTheStateIsThenBeforeTheDump) {
    const std::string file = File("prog.dat", "SA 10\n011400\n160030\n144021\n177777\n");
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
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6 + kDumpLines);
    const Result all = RunInProcess({"disasm"});
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 256 + kDumpLines);
}

TEST_F(CliTest, FailedCommandEndsTheRunWithItsMessageAndTheDump) {
    const std::string missing = (dir_ / "missing.dat").string();
    const std::string broken = File("broken.dat", "SA 20\n1\n18\n2\n");
    const std::string loop = File("loop.dat", "SA 8\nRA 8\n140010\n");  // jumps to itself
    struct Case {
        Args args;
        int status;
        std::string err;  // exact, or the beginning of the one line for status 4
        const char* sak;
    } const cases[] = {
        {{"step", "2", "load", missing, "step", "5"},
         1,
         "Ошибка открытия файла \"" + missing + "\"\n",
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

// --- The real binary -------------------------------------------------------

TEST_F(CliTest, SampleRunMatchesTheGoldenDumpByteForByte) {
    const Result r = Spawn({"load", VORN_SOURCE_DIR "/examples/sum_array.dat", "run"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string golden = ReadAll(VORN_SOURCE_DIR "/tests/cli_golden/sum_array_run.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(r.out, golden);
}

TEST_F(CliTest, ProcessExitStatuses) {
    const std::string loop = File("loop.dat", "SA 8\nRA 8\n140010\n");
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
        SCOPED_TRACE(::testing::PrintToString(c.args).substr(0, 200));
        const Result r = Spawn(c.args);
        EXPECT_EQ(r.status, c.status);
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
