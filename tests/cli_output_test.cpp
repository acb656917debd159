// What a grading script reads from vorn-cli: the lines of --each (text and
// JSON Lines) for any file name, the lists of names from a file or standard
// input, the marks in a trace file, the system's reason in the messages about
// files, and the refusals of argument lists that would lose something.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_runner.h"
#include "core/text/name_text.h"
#include "core/text/runner_text.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Checks the exact bytes that vorn-cli writes about files, from single name functions up to whole
// runs. The NameText tests call the escaping and list-splitting functions directly; the EachOutput
// tests write small programs into a temporary folder, run them through Cli() and compare both
// streams, often using EscapedName or AppendJsonFileName to build what they expect. The last test
// calls ParseArguments alone, since a refused argument needs no run.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// The input text stands in for standard input, which the lists named "-" are read from; it is
// empty by default. The views point into args, which must outlive the call.
CliRun Cli(const Args& args, const std::string& input = {}) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(views, in, out, err);
    return {status, out.str(), err.str()};
}

// Binary mode keeps \r\n and NUL bytes as they are on disk. A file that cannot be opened reads as
// an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Adds 1 to R1 and halts: two instructions.
constexpr const char* kHalts = "SA 10\n030024\n0\nSA 20\n1\nRA 10\n";

// --- How a name is written -------------------------------------------------

TEST(NameText, EveryNameStaysInItsFieldAndReadsBack) {
    // One name in two forms: escaped for text lines, and as a quoted JSON string. The name with a
    // NUL inside is built with its length, 6, because a plain literal would end at the NUL.
    struct Case {
        std::string name, escaped, json;
    } const cases[] = {
        {"ivanov.dat", "ivanov.dat", R"("ivanov.dat")"},
        {"Иванов 1.vasm", "Иванов 1.vasm", R"("Иванов 1.vasm")"},
        {"a\tb\nc\rd", R"(a\tb\nc\rd)", R"("a\tb\nc\rd")"},
        {"back\\slash \"q\"", R"(back\\slash "q")", R"("back\\slash \"q\"")"},
        {std::string("nul\0\x1f\x7f", 6), R"(nul\x00\x1f\x7f)", R"("nul\u0000\u001f\u007f")"},
        {"bad\xff\xd0.dat", R"(bad\xff\xd0.dat)", "\"bad\xEF\xBF\xBD\xEF\xBF\xBD.dat\""},
        {"\xd0\x98\xd0", "\xd0\x98\\xd0", "\"\xd0\x98\xEF\xBF\xBD\""},
    };
    // Text keeps a byte that is not valid UTF-8 as \xHH, so it can be read back; JSON puts U+FFFD
    // for each such byte and loses its value. In the last name the first two bytes form a letter
    // and stay, and only the cut-off third is replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapedName(c.name), c.escaped);
        std::string json;
        AppendJsonString(json, c.name);
        EXPECT_EQ(json, c.json);
    }
    std::string member;
    AppendJsonFileName(member, "ok.dat");
    EXPECT_EQ(member, R"("file":"ok.dat")");
    // The function appends, so the text of the first name has to go. The second name is not valid
    // UTF-8 and therefore gets file_bytes as well, its bytes in hex: "a" is 61, then ff.
    member.clear();
    AppendJsonFileName(member, "a\xff");
    EXPECT_EQ(member, "\"file\":\"a\xEF\xBF\xBD\",\"file_bytes\":\"61ff\"");
}

TEST(NameText, ListsOfNamesOneALineOrSeparatedByNul) {
    // A NUL anywhere in the list makes NUL the separator, and then \n and \r belong to the names.
    // Otherwise each line is a name, a \r before the \n is dropped and empty lines are skipped.
    // The length 15 covers the last NUL, which adds no empty name.
    struct Case {
        std::string list;
        std::vector<std::string> names;
    } const cases[] = {
        {"a.dat\nb c.dat\n", {"a.dat", "b c.dat"}},
        {"a.dat\r\nb.dat", {"a.dat", "b.dat"}},
        {"\n\na.dat\n\n", {"a.dat"}},
        {std::string("a\nb.dat\0c\r.dat\0", 15), {"a\nb.dat", "c\r.dat"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EscapedName(c.list));
        EXPECT_EQ(NamesOfList(c.list), c.names);
    }
}

// --- --each ------------------------------------------------------------------

class EachOutput : public ::testing::Test {
protected:
    // Returns the full path of the new file. Without content it holds a program that halts after
    // two instructions with R1=1, hence the 2 in the expected lines.
    std::string File(const std::string& name, const std::string& content = kHalts) const {
        return folder_.Write(name, content).string();
    }

    test_support::TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it: members are set up in the order
    // of their declaration.
    const fs::path& dir_ = folder_.Path();
};

TEST_F(EachOutput, OddNamesKeepTheSummaryAndTheMessagesOneLineAFile) {
    const std::string tab = File("a\tb.dat");
    const std::string newline = File("c\nd.dat");
    const std::string bad = File("e\xff.dat");
    // This file is not created. Its line shows status 1 and no instructions, the other three still
    // run, and the whole run ends with 1.
    const std::string missing = (dir_ / "gone\n.dat").string();
    const CliRun r = Cli({"--each", tab, newline, bad, missing, "--", "run"});
    EXPECT_EQ(r.status, 1);
    const std::string at = EscapedName(dir_.string() + "/");
    EXPECT_EQ(r.out, at + "a\\tb.dat\t0\t2\t0\n" + at + "c\\nd.dat\t0\t2\t0\n" + at +
                         "e\\xff.dat\t0\t2\t0\n" + at + "gone\\n.dat\t1\t0\t0\n");
    EXPECT_EQ(r.err, at + "gone\\n.dat: Ошибка открытия файла \"" + dir_.string() +
                         "/gone\\n.dat\": нет такого файла\n");
}

TEST_F(EachOutput, JsonIsOneObjectALineNamingItsFile) {
    const std::string good = File("good.dat");
    const std::string odd = File("o\"dd\n\xff.dat");
    // What follows the file members in both lines, up to the closing brace and the line end.
    // AppendJsonFileName writes no braces, so the expected text adds the opening one itself.
    const std::string tail = R"(,"executed":2,"failed_expectations":0,"failures":[],"status":0})"
                             "\n";
    const CliRun r = Cli({"--json", "--each", good, odd, "--", "run", "expect", "R1=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string oddJson;
    AppendJsonFileName(oddJson, odd);
    EXPECT_EQ(r.out, R"({"file":")" + good + "\"" + tail + "{" + oddJson + tail);
    // The expected output above was built with AppendJsonFileName, so a mistake there would appear
    // on both sides and go unnoticed. These two checks look at its result directly.
    EXPECT_NE(oddJson.find(R"(o\"dd\n)"), std::string::npos);
    EXPECT_NE(oddJson.find(",\"file_bytes\":\""), std::string::npos);

    // With --dump each line is the whole dump, with the file first and the
    // results of find inside it.
    const CliRun dumped = Cli({"--json", "--dump", "--each", good, good, "--", "run", "find", "10", "1"});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    std::istringstream lines(dumped.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(line.starts_with(R"({"file":")" + good + R"(","RA":)")) << line;
        EXPECT_TRUE(line.ends_with(R"("found":[[20]],"failed_expectations":0,"failures":[],"status":0})"))
            << line;
    }
    EXPECT_EQ(count, 2);
}

TEST_F(EachOutput, NamesFromAListFileOrStandardInput) {
    const std::string a = File("a.dat"), b = File("b b.dat"), nl = File("n\nl.dat");
    const std::string lines = File("class.txt", a + "\r\n" + b + "\n\n");
    // The NUL is added as a char; the literal "\0" would count as an empty string and add nothing.
    // One name contains a newline, which only a NUL-separated list can carry.
    const std::string nul = File("class0.txt", a + '\0' + nl + '\0');
    const std::string expected = a + "\t0\t2\t0\n" + b + "\t0\t2\t0\n";
    const std::string nulExpected = a + "\t0\t2\t0\n" + EscapedName(nl) + "\t0\t2\t0\n";
    struct Case {
        Args args;
        std::string input, out;
    } const cases[] = {
        {{"--each-from", lines, "run"}, "", expected},
        {{"--each-from", nul, "run"}, "", nulExpected},
        {{"--each-from", "-", "run"}, a + "\n" + b + "\n", expected},
        {{"--max-steps", "9", "--each-from", "-", "load", "{}", "run"}, a + '\0' + nl, nulExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliRun r = Cli(c.args, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }

    const std::string gone = (dir_ / "gone.txt").string();
    const CliRun missing = Cli({"--each-from", gone, "run"});
    // A list that cannot be opened ends the run before any file, so standard output stays empty.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vorn-cli: не удалось открыть файл «" + gone + "»: нет такого файла\n");
    EXPECT_EQ(missing.out, "");
    // A trace into the list itself would empty it before it is read.
    const CliRun over = Cli({"--trace=" + lines, "--each-from", lines, "run"});
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(ReadAll(lines), a + "\r\n" + b + "\n\n");
    // A list of blank lines holds no names and is refused with 2, so an empty class cannot pass
    // for a successful run.
    const CliRun empty = Cli({"--each-from", "-", "run"}, "\n\n");
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "vorn-cli: " + EmptyNameListText(kStandardInputText) + "\n");
}

TEST_F(EachOutput, TheTraceOfEachFileStartsWithItsName) {
    const std::string a = File("a.dat"), odd = File("t\tb.dat");
    const std::string trace = (dir_ / "trace.txt").string();
    const CliRun r = Cli({"--trace=" + trace, "--each", a, odd, "--", "run"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Both files hold the same program, so the same rows follow each name, and the step number
    // starts again at 1. The word is printed in octal but RK in decimal: 030024 is 3 * 4096 + 2 *
    // 8 + 4 = 12308. Its last two digits, 24, are the 20 in ADD R1, 20.
    const std::string steps =
        "1\t10\t030024\tADD R1, 20\tRA=20 PC=20 SAK=11 RK=12308 R1=1\n"
        "2\t11\t000000\tHLT\tRA=11 SAK=12 RK=0\n";
    EXPECT_EQ(ReadAll(trace), "# " + a + "\n" + steps + "# " + EscapedName(odd) + "\n" + steps);
}

// --- Messages about files ----------------------------------------------------

TEST_F(EachOutput, FilesThatCannotBeOpenedSayWhy) {
    const std::string folder = dir_.string();
    const std::string fifo = (dir_ / "pipe.dat").string();
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait for ever.
    // The kind of file has to be known before that, or the test hangs instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = (dir_ / "missing.dat").string();
    const std::string source = (dir_ / "missing.vasm").string();
    // Uses a regular file as if it were a folder, which the system reports differently from a
    // missing name.
    const std::string notDir = File("plain.dat") + "/x.dat";
    struct Case {
        std::string file, err;
    } const cases[] = {
        {missing, "Ошибка открытия файла \"" + missing + "\": нет такого файла\n"},
        {folder, "Ошибка открытия файла \"" + folder + "\": это папка\n"},
        {fifo, "Ошибка открытия файла \"" + fifo + "\": это не обычный файл\n"},
        {notDir, "Ошибка открытия файла \"" + notDir + "\": часть пути — не папка\n"},
        {source, "не удалось открыть файл «" + source + "»: нет такого файла\n"},
    };
    // The .vasm source gets a differently worded message from the others, but the reason after the
    // colon is the same as for the missing .dat file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = Cli({"load", c.file, "run"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    // Neither path exists, but only the task is reported: without it no submission is looked at.
    const CliRun check = Cli({"check", (dir_ / "no.vtask").string(), missing});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, (dir_ / "no.vtask").string() + ": не удалось открыть файл «" +
                             (dir_ / "no.vtask").string() + "»: нет такого файла\n");
}

// --- Refusals ------------------------------------------------------------------

TEST(CliRefusal, SaysWhatIsWrongWithTheArgument) {
    // The upper bound is 2^64 - 1, which is also what -1 becomes when it is converted to an
    // unsigned 64-bit number. The sign must therefore be refused, not wrapped into a huge count.
    const std::string count = ": нужно целое десятичное число от 1 до 18446744073709551615";
    // R1=65536 is one past the upper end. The range runs from -32768 to 65535 so that a 16-bit
    // value can be given either as signed or as unsigned.
    struct Case {
        Args args;
        std::string reason;
    } const cases[] = {
        {{"step", "-1"}, "неправильное число шагов «-1»" + count},
        {{"back", "-1"}, "неправильное число шагов назад «-1»" + count},
        {{"disasm", "-1"}, "неправильная начальная ячейка «-1»: нужно число от 0 до 255"},
        {{"expect", "R1=65536"},
         "неправильное значение в проверке «R1=65536»: для R1 допустимы числа от -32768 "
         "до 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const std::vector<std::string_view> views(c.args.begin(), c.args.end());
        const ParsedArguments parsed = ParseArguments(views);
        // Has to stop the test here, since std::get throws when the variant holds another type.
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).reason, c.reason);
    }
}

}  // namespace
}  // namespace vorn
