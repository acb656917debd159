// vorn-asm: its arguments, exit statuses, messages and the files it writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/asm/asm_arguments.h"
#include "cli/asm/asm_runner.h"
#include "core/asm/source_messages.h"
#include "core/asm/test_file_writer.h"
#include "core/loader/test_file_loader.h"
#include "tests/support/case_names.h"
#include "tests/support/process.h"
#include "tests/support/sanitizer.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Result = test_support::ProcessResult;

// Failure is a refused source or file, usage a refused command line, and system a lost result or
// exhausted memory.
constexpr int kSuccess = 0, kFailure = 1, kUsage = 2, kSystem = 4;
const std::string kMarkLine = std::string(kAssembledMark) + "\n";

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so the tests check which files exist through Names.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// X lies in cell 40 and .BASE puts 40 into cell 3, so LD R1, X is 011400 (operation 1, base cell
// 3, displacement 0) and ADD R1, Y is 031401, with displacement 1 for cell 41.
constexpr const char* kProgram =
    "; Сложение\n"
    ".BASE 3, X\n"
    ".START MAIN\n"
    ".ORG 16\n"
    "MAIN: LD R1, X\n"
    "      ADD R1, Y\n"
    "      HLT\n"
    ".ORG 40\n"
    "X: .WORD 2\n"
    "Y: .WORD 3\n";

// Each test gets its own temporary folder. Run calls RunAsm inside the test process with string
// streams, so status, stdout and stderr can be compared exactly; the AsmProcess tests below start
// the built programs instead.
class AsmCliTest : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& content) const {
        return folder_.Write(name, content).string();
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    Result Run(const Args& args) const {
        // The views point into args, which outlives the call to RunAsm.
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        const int status = RunAsm(views, out, err);
        return {status, out.str(), err.str()};
    }

    // The names in the folder: nothing may stay behind a refused write.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no particular order, so they are sorted to compare
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::TempFolder folder_;
    // Must stay declared after folder_: members are initialised in the order of their declaration,
    // and this initialiser calls folder_.
    const fs::path& dir_ = folder_.Path();
};

TEST_F(AsmCliTest, WritesTheTestFileBesideTheSource) {
    const std::string source = File("add.vasm", kProgram);
    const Result r = Run({source});
    EXPECT_EQ(r.status, kSuccess) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    MachineState state;
    std::string error;
    // Only the message hook is set, so a refused load shows up as a non-empty error; the hooks for
    // commands and refresh stay empty.
    LoadTestFile(state, PathOf("add.dat"), {[&error](const std::string& text) { error = text; }, {}, {}});
    EXPECT_EQ(error, "");
    EXPECT_EQ(state.Memory[16], 0'011'400);
    EXPECT_EQ(state.Memory[40], 2);
    // The base cell holds the address of X, which .BASE 3, X took from a label defined further
    // down the source.
    EXPECT_EQ(state.Memory[3], 40);
    EXPECT_EQ(state.SAK, 16);
    EXPECT_TRUE(ReadAll(PathOf("add.dat")).starts_with(kMarkLine + "# Сложение\n"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"add.dat", "add.vasm", "add.vdbg"}));
}

// Both errors are reported in one run, as line and column counted from 1: in "LD R3, 5" the
// register starts at column 4, in "JMP NOWHERE" the name starts at column 5.
TEST_F(AsmCliTest, ErrorsEachOnALineAndTheOldOutputUntouched) {
    const std::string source = File("bad.vasm", ".ORG 8\nLD R3, 5\nJMP NOWHERE\n");
    const std::string output = File("bad.dat", "SA 10\n7\n");
    const Result r = Run({source, "-o", output});
    EXPECT_EQ(r.status, kFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, source + ":2:4: неизвестный регистр «R3»: есть только R1 и R2\n" + source +
                         ":3:5: неизвестное имя «NOWHERE»\n");
    EXPECT_EQ(ReadAll(output), "SA 10\n7\n");
    // No bad.vdbg either: a source with errors leaves no new file at all.
    EXPECT_EQ(Names(), (std::vector<std::string>{"bad.dat", "bad.vasm"}));
}

// Each warning matches the way the machine runs: a load leaves the flags alone, so JZ right after
// LD tests older ones, and a store to cell 0 is dropped.
TEST_F(AsmCliTest, WarningsOnStderrAndTheFileWrittenAllTheSame) {
    const std::string source = File("warn.vasm", ".ORG 8\nLD R1, 20\nJZ 8\nST R1, 0\nHLT\n");
    const Result r = Run({source});
    EXPECT_EQ(r.status, kSuccess);
    EXPECT_EQ(r.out, "");
    const std::string prefix = source + ":";
    EXPECT_TRUE(r.err.starts_with(prefix + "2:1: предупреждение: нет .START")) << r.err;
    EXPECT_NE(r.err.find("\n" + prefix + "3:1: предупреждение: JZ сразу после LD"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("\n" + prefix + "4:8: предупреждение: ST в ячейку 0"), std::string::npos) << r.err;
    // Three line ends for three warnings, so nothing else was printed.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"warn.dat", "warn.vasm", "warn.vdbg"}));
}

// The old file is far longer than the new one. Writing over its start without cutting it would
// leave a tail of '#' and a size near 100000, which the limit of 1000 catches.
TEST_F(AsmCliTest, ReplacesAnExistingOutputWhole) {
    const std::string output = File("out.dat", std::string(100000, '#'));
    EXPECT_EQ(Run({File("add.vasm", kProgram), "-o", output}).status, kSuccess);
    EXPECT_TRUE(ReadAll(output).starts_with(kMarkLine + "# Сложение\n"));
    EXPECT_LT(ReadAll(output).size(), 1000U);
    // The .vdbg file takes its name from the output given with -o, not from the source.
    EXPECT_EQ(Names(), (std::vector<std::string>{"add.vasm", "out.dat", "out.vdbg"}));
}

// A folder holds the output name, so the write is refused with its reason. The list of names then
// shows neither a leftover temporary file nor a .vdbg. The second half does the same for a source
// that does not exist.
TEST_F(AsmCliTest, AnOutputThatCannotBeWrittenIsAFailure) {
    fs::create_directory(dir_ / "taken.dat");
    const Result r = Run({File("add.vasm", kProgram), "-o", PathOf("taken.dat")});
    EXPECT_EQ(r.status, kFailure);
    EXPECT_EQ(r.err, "vorn-asm: не удалось записать файл «" + PathOf("taken.dat") + "»: это папка\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"add.vasm", "taken.dat"}));
    const Result missing = Run({PathOf("missing.vasm")});
    EXPECT_EQ(missing.status, kFailure);
    EXPECT_EQ(missing.err,
              "vorn-asm: не удалось открыть файл «" + PathOf("missing.vasm") + "»: нет такого файла\n");
}

// The left column is the cell in decimal and the next one its word in octal. The .BASE line shows
// cell 3 with 000050, which is 40, the address of X; lines that store nothing keep both columns
// blank.
TEST_F(AsmCliTest, ListingBesideTheWrittenFile) {
    const Result r = Run({File("add.vasm", kProgram), "--listing"});
    EXPECT_EQ(r.status, kSuccess);
    EXPECT_EQ(r.out,
              "             ; Сложение\n"
              "  3  000050  .BASE 3, X\n"
              "             .START MAIN\n"
              "             .ORG 16\n"
              " 16  011400  MAIN: LD R1, X\n"
              " 17  031401        ADD R1, Y\n"
              " 18  000000        HLT\n"
              "             .ORG 40\n"
              " 40  000002  X: .WORD 2\n"
              " 41  000003  Y: .WORD 3\n");
}

// Addresses in a test file are decimal and words are octal: 140012 is a jump with displacement 12
// octal, which is 10, the start address, so it comes back as JMP START. 010400 loads through base
// cell 1, which holds 40, hence LD R1, 40.
TEST_F(AsmCliTest, DisassembleAndAssembleAgain) {
    const std::string old = File("old.dat", "# старый файл\nBA 1 40\nSA 10\nRA 10\n010400\n140012\n");
    const Result r = Run({"--disassemble", old});
    EXPECT_EQ(r.status, kSuccess) << r.err;
    const std::string source = ReadAll(PathOf("old.vasm"));
    EXPECT_TRUE(source.starts_with("; старый файл\n")) << source;
    EXPECT_NE(source.find("LD R1, 40"), std::string::npos) << source;
    EXPECT_NE(source.find("JMP START"), std::string::npos) << source;
    EXPECT_EQ(Run({PathOf("old.vasm"), "-o", PathOf("new.dat")}).status, kSuccess);
    MachineState before, after;
    LoadTestFile(before, old, {});
    LoadTestFile(after, PathOf("new.dat"), {});
    // Compares the whole machine state, registers as well as memory, so the round trip must also
    // keep the base cell and the start address.
    EXPECT_EQ(before, after);

    // A test file that does not load is named with the line that stopped it.
    const std::string broken = File("broken.dat", "# заголовок\n10\nSA 3\n");
    // SA 3 stands on the third line, after a comment and a word that load, so the message has to
    // count comment lines too.
    const Result refused = Run({"--disassemble", broken});
    EXPECT_EQ(refused.status, kFailure);
    EXPECT_EQ(refused.err, "vorn-asm: " + broken + ":3: Неправильный адрес сегмента 3\n");
    const Result missing = Run({"--disassemble", PathOf("gone.dat")});
    EXPECT_EQ(missing.status, kFailure);
    EXPECT_EQ(missing.err,
              "vorn-asm: Ошибка открытия файла \"" + PathOf("gone.dat") + "\": нет такого файла\n");
}

// The output is the input under another name: refused before anything is
// written, the input as it was.
TEST_F(AsmCliTest, AnOutputThatIsTheInputUnderAnotherNameIsRefused) {
    const std::string source = File("p.vasm", kProgram);
    const std::string old = File("s.dat", "SA 10\n7\n");
    // A symbolic link and a hard link reach the same file under names that share no text with it,
    // so comparing path strings alone would let them through.
    fs::create_symlink(source, dir_ / "link.vasm");
    fs::create_hard_link(old, dir_ / "hard.dat");
    const fs::path previous = fs::current_path();
    // The relative names in the cases resolve against the current folder, which belongs to the
    // whole process. It is restored after the loop; the loop uses EXPECT, which carries on after a
    // failure, so the restore is still reached.
    fs::current_path(dir_);
    const std::vector<Args> cases{{"p.vasm", "-o", "./p.vasm"},
                                  {"p.vasm", "-o", source},
                                  {"p.vasm", "-o", "link.vasm"},
                                  {source, "-o", "sub/../p.vasm"},
                                  {"--disassemble", "s.dat", "-o", "./s.dat"},
                                  {"--disassemble", "s.dat", "-o", "hard.dat"}};
    // "sub/../p.vasm" resolves on disk only when sub exists, so the folder is made before the
    // cases run.
    fs::create_directory(dir_ / "sub");
    for (const Args& args : cases) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, kUsage) << args.back() << r.err;
        EXPECT_NE(r.err.find("выходной файл совпадает с входным"), std::string::npos) << r.err;
    }
    fs::current_path(previous);
    // Checked after all the cases, since a single one that wrote would have replaced the input.
    EXPECT_EQ(ReadAll(source), kProgram);
    EXPECT_EQ(ReadAll(old), "SA 10\n7\n");
}

// p.dat is the default output for p.vasm, so an earlier result must survive when there is nothing
// to write.
TEST_F(AsmCliTest, AnEmptySourceWritesNothing) {
    const std::string output = File("p.dat", "SA 10\n7\n");
    // Nothing at all, comments only, and directives with a label: .ORG and a label set addresses
    // but store no word. Each round overwrites p.vasm with the next text.
    for (const char* empty : {"", "; только комментарий\n\n", ".ORG 20\nLABEL:\n"}) {
        const Result r = Run({File("p.vasm", empty)});
        EXPECT_EQ(r.status, kFailure) << empty;
        EXPECT_EQ(r.err, "vorn-asm: в исходном тексте «" + PathOf("p.vasm") +
                             "» нет ни одного слова: записывать и загружать нечего\n");
    }
    EXPECT_EQ(ReadAll(output), "SA 10\n7\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"p.dat", "p.vasm"}));
}

// A file whose lines end in CR alone, as old editors saved them, is one
// comment line when it starts with a comment: the refusal says why.
TEST_F(AsmCliTest, ASourceWithLinesEndingInCrAloneSaysHowToSaveIt) {
    // With CR not ending a line, the .ORG and HLT behind it belong to the comment, so the source
    // holds no word. The note is appended to the same message that an empty source gets.
    const Result r = Run({File("p.vasm", "; Сложение\r.ORG 8\rHLT\r")});
    EXPECT_EQ(r.status, kFailure);
    EXPECT_EQ(r.err, "vorn-asm: в исходном тексте «" + PathOf("p.vasm") +
                         "» нет ни одного слова: записывать и загружать нечего" + std::string(kLoneCrNote) +
                         "\n");
}

// A listing or help that does not reach its destination fails with status 4.
TEST_F(AsmCliTest, ALostListingOrHelpIsAFailure) {
    for (const Args& args : {Args{File("add.vasm", kProgram), "--listing"}, Args{"--help"}}) {
        SCOPED_TRACE(args[0]);
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        // With badbit set beforehand, every insertion into out fails, which stands in for a
        // destination that cannot take the text. err is a separate stream and still gets the
        // message.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(RunAsm(views, out, err), kSystem);
        EXPECT_EQ(err.str(), "vorn-asm: не удалось записать результат\n");
    }
}

// Writing through a symbolic link must change the file it points to. Replacing the link itself
// would leave real.dat with its old "7".
TEST_F(AsmCliTest, TheOutputKeepsItsPermissionsAndItsLink) {
    const std::string target = File("real.dat", "7\n");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
    // replacement that does not copy the permissions is noticed.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, dir_ / "link.dat");
    EXPECT_EQ(Run({File("p.vasm", kProgram), "-o", PathOf("link.dat")}).status, kSuccess);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
    EXPECT_TRUE(ReadAll(target).starts_with(kMarkLine));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // link.vdbg follows the name given on the command line, not the name of the link's target.
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.dat", "link.vdbg", "p.vasm", "real.dat"}));
}

TEST_F(AsmCliTest, ADeviceIsWrittenInPlaceAndAPipeWithoutReaderRefusedAtOnce) {
    EXPECT_EQ(Run({File("p.vasm", kProgram), "-o", "/dev/null"}).status, kSuccess);
    // Replacing the output by renaming a new file over it would turn the device into a regular
    // file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // ASSERT, because without the pipe the run below would simply create a regular file and
    // succeed. An ordinary open of a pipe for writing waits until a reader appears, so a program
    // that did so would hang here.
    ASSERT_EQ(::mkfifo(PathOf("pipe.dat").c_str(), 0600), 0);
    const Result r = Run({PathOf("p.vasm"), "-o", PathOf("pipe.dat")});
    EXPECT_EQ(r.status, kFailure);
    EXPECT_EQ(r.err,
              "vorn-asm: не удалось записать файл «" + PathOf("pipe.dat") + "»: канал никто не читает\n");
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.dat"));
    // Neither the device nor the pipe gets a .vdbg file.
    EXPECT_EQ(Names(), (std::vector<std::string>{"p.vasm", "pipe.dat"}));
}

// The arguments and the bare reason; the test adds the program's prefix and the usage text around
// it.
struct UsageCase {
    Args args;
    const char* reason;
};

class AsmUsage : public ::testing::TestWithParam<UsageCase> {};

// Compares stderr whole, so the reason must come first, then an empty line, then the usage text,
// with stdout left empty.
TEST_P(AsmUsage, RefusedWithItsReasonAndTheUsage) {
    const std::vector<std::string_view> views(GetParam().args.begin(), GetParam().args.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunAsm(views, out, err), kUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "vorn-asm: " + std::string(GetParam().reason) + "\n\n" + std::string(AsmUsageText()));
}

// None of the named files exists, so these refusals rest on the arguments alone. In the last case
// the default output of a.dat is a.dat itself, which would overwrite the input.
INSTANTIATE_TEST_SUITE_P(
    Arguments, AsmUsage,
    ::testing::Values(UsageCase{{}, "не задан входной файл"},
                      UsageCase{{"a.vasm", "b.vasm"}, "лишний аргумент «b.vasm»: входной файл только один"},
                      UsageCase{{"a.vasm", "-o"}, "параметру -o не хватает имени файла"},
                      UsageCase{{"a.vasm", "-o", "x", "-o", "y"}, "параметр -o задан дважды"},
                      UsageCase{{"a.vasm", "--list"}, "неизвестный параметр «--list»"},
                      UsageCase{{"--disassemble", "a.dat", "--listing"},
                                "--listing не сочетается с --disassemble"},
                      UsageCase{{"a.dat"}, "выходной файл совпадает с входным «a.dat»"}),
    test_support::NamedBy([](const UsageCase& c) { return test_support::ArgumentsText(c.args); }));

TEST(AsmArguments, DefaultsOptionsAndHelp) {
    const auto parse = [](Args args) {
        // The views point into args, the lambda's own copy, which lives until the parse has
        // returned.
        const std::vector<std::string_view> views(args.begin(), args.end());
        return ParseAsmArguments(views);
    };
    // The two flags are disassemble and listing, followed by input and output. The folder name has
    // a dot of its own, yet only the file's extension is replaced.
    EXPECT_EQ(std::get<AsmInvocation>(parse({"dir.v/prog.vasm"})),
              (AsmInvocation{false, false, "dir.v/prog.vasm", "dir.v/prog.dat"}));
    EXPECT_EQ(std::get<AsmInvocation>(parse({"prog"})), (AsmInvocation{false, false, "prog", "prog.dat"}));
    EXPECT_EQ(std::get<AsmInvocation>(parse({"--listing", "-o", "x.dat", "p.vasm"})),
              (AsmInvocation{false, true, "p.vasm", "x.dat"}));
    EXPECT_EQ(std::get<AsmInvocation>(parse({"--disassemble", "old.dat"})),
              (AsmInvocation{true, false, "old.dat", "old.vasm"}));
    // Behind "--" an argument that looks like an option is a file name.
    EXPECT_EQ(std::get<AsmInvocation>(parse({"--", "--help"})),
              (AsmInvocation{false, false, "--help", "--help.dat"}));
    // Help wins even after an input file has been named.
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parse({"x", "--help"})));
}

// Runs the built program, so that the status RunAsm returns is also seen to arrive as the exit
// status of the process.
TEST(AsmProcess, TheProgramsExitStatuses) {
    test_support::TempFolder folder;
    const std::string good = folder.Write("good.vasm", kProgram).string();
    const std::string bad = folder.Write("bad.vasm", "FOO\n").string();
    EXPECT_EQ(test_support::RunCaptured(VORN_ASM_PATH, {good}, folder.Path()).status, kSuccess);
    const Result failed = test_support::RunCaptured(VORN_ASM_PATH, {bad}, folder.Path());
    EXPECT_EQ(failed.status, kFailure);
    EXPECT_EQ(failed.err, bad + ":1:1: неизвестная команда «FOO»\n");
    const Result help = test_support::RunCaptured(VORN_ASM_PATH, {"--help"}, folder.Path());
    EXPECT_EQ(help.status, kSuccess);
    EXPECT_EQ(help.out, AsmUsageText());
    EXPECT_EQ(test_support::RunCaptured(VORN_ASM_PATH, {}, folder.Path()).status, kUsage);
}

// Output to a full disk or to a pipe whose reader has gone is a failed write:
// said with the system's reason, status 4, not a silent end by SIGPIPE.
TEST(AsmProcess, AFailedWriteToStdoutIsSaidWithItsReason) {
    test_support::TempFolder folder;
    const fs::path errFile = folder.Path() / "stderr";
    // vorn-asm puts its own name before the reason, while the other program uses this general
    // prefix; the reason itself is the same for both.
    const std::string unhandled = "Необработанная ошибка: ";
    const std::string full = "не удалось записать результат: на диске нет места\n";
    const std::string closed = "не удалось записать результат: читатель канала закрыл его\n";
    const struct {
        const char* program;
        std::vector<std::string> args;
        bool toFullDisk;
        std::string err;
    } cases[] = {
        {VORN_ASM_PATH, {"--help"}, true, "vorn-asm: " + full},
        {VORN_CLI_PATH, {"--help"}, true, unhandled + full},
        {VORN_CLI_PATH, {"step"}, true, unhandled + full},
        {VORN_CLI_PATH, {"--json", "step"}, true, unhandled + full},
        {VORN_ASM_PATH, {"--help"}, false, "vorn-asm: " + closed},
        {VORN_CLI_PATH, {"--help"}, false, unhandled + closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.back() +
                     (c.toFullDisk ? " > /dev/full" : " | gone"));
        // /dev/full refuses every write for lack of space. Where the system has no such device,
        // only those cases are left out and the closed pipe ones still run.
        if (c.toFullDisk && !fs::exists("/dev/full")) continue;
        const int status = c.toFullDisk ? test_support::RunProcess(c.program, c.args, "/dev/full", errFile)
                                        : test_support::RunIntoClosedPipe(c.program, c.args, errFile);
        EXPECT_EQ(status, kSystem);
        EXPECT_EQ(ReadAll(errFile), c.err);
    }
}

// A source too large for memory is said in Russian with status 4 by both
// programs, not ended by an abort.
TEST(AsmProcess, ASourceTooLargeForMemoryIsSaid) {
#ifdef VORN_ADDRESS_SANITIZER
    // GTEST_SKIP returns from the test, so nothing below it runs in such a build.
    GTEST_SKIP() << "the sanitizer's own reservations exceed any limit of address space";
#endif
    test_support::TempFolder folder;
    const std::string big = (folder.Path() / "big.vasm").string();
    // resize_file works only on an existing file, so an empty one is created first.
    std::ofstream(big).close();
    fs::resize_file(big, std::uintmax_t{2} << 30);  // a hole: no disk taken
    const struct {
        const char* program;
        Args args;
        std::string err;
    } cases[] = {
        {VORN_ASM_PATH, {big}, "vorn-asm: не хватило памяти\n"},
        {VORN_CLI_PATH, {"load", big}, "Необработанная ошибка: не хватило памяти\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Args args{"-c", "ulimit -v 262144 && exec \"$0\" \"$@\"", c.program};
        // The shell takes the argument after the script as $0 and the rest as $@, so it runs the
        // program with its own arguments. The limit is in KiB: 262144 is 256 MiB, far below the 2
        // GiB source. exec replaces the shell, so the status is the program's own, and && keeps it
        // from running without the limit.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = test_support::RunCaptured("/bin/sh", args, folder.Path());
        EXPECT_EQ(r.status, kSystem);
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace vorn
