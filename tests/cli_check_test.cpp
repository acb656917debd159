// vorn-cli check: a class of submissions through a task's cases, its report
// in three forms, and its exit statuses; the step limit of --each.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

// Runs the command line inside the test process and compares its exit status, report and error
// text with expected ones. Cli() turns a list of words into a RunCli call and gathers the results
// in a CliRun. CheckTest writes one task and three programs into a temporary folder, and its tests
// pass those paths back to Cli(). The reports print full paths, so the expected texts are built
// from the same strings. The statuses met here are 0 for a full pass, 5 for failed cases, 1 for an
// unusable task, 2 for a wrong command line and 3 for the step limit.
struct CliRun {
    int status = -1;
    std::string out, err;
};

// The views only point into args, which must outlive the call. The output is copied into strings,
// so a CliRun stays valid on its own.
CliRun Cli(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    CliRun run;
    run.status = RunCli(views, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A task on a program that doubles X into Y, and three submissions.
class CheckTest : public ::testing::Test {
protected:
    // The first case sets no X and so works on the program's own 4, expecting 8. It gives no
    // points and counts as 1, like the hidden one, so the maximum is 1 + 2 + 1 = 4. Changing a
    // case here shifts the totals in the tests below.
    CheckTest() {
        task_ = folder_
                    .Write("double.vtask",
                           "task Удвоение\n"
                           "max-steps 100\n"
                           "case Четыре\n  expect Y=8\n"
                           "case Минус три\n  points 2\n  set X=-3\n  expect Y=-6\n"
                           "case Тайный\n  hidden\n  set X=100\n  expect Y=200\n")
                    .string();
        // Puts X in cell 24 and Y in cell 25, the cell the failure messages name. The code in
        // front starts at 16, so it has eight cells before it would run into X.
        const std::string tail = "        .ORG 24\nX: .WORD 4\nY: .WORD 0\n";
        good_ = folder_.Write("good.vasm", ".START 16\n.ORG 16\nLD R1, X\nADD R1, X\nST R1, Y\nHLT\n" + tail)
                    .string();
        // Stores the constant 8 whatever X is, so it passes the first case only: Y is still 8
        // where -6 and 200 are wanted. It executes LD, ST and HLT, the three instructions counted
        // in the JSON report.
        fixed_ = folder_
                     .Write("fixed.vasm",
                            ".START 16\n.ORG 16\nLD R1, EIGHT\nST R1, Y\nHLT\nEIGHT: .WORD 8\n" + tail)
                     .string();
        // Jumps to itself, so nothing but a step limit ends it.
        endless_ = folder_.Write("endless.vasm", ".START 16\n.ORG 16\nL: JMP L\n" + tail).string();
    }

    test_support::TempFolder folder_;
    std::string task_, good_, fixed_, endless_;
};

TEST_F(CheckTest, ReportsEachFileAndCaseThenTheFilesAndTheClass) {
    const CliRun run = Cli({"check", task_, good_, fixed_});
    // good_ passes in full, yet the failures of fixed_ set the status of the whole class; good_
    // alone gives 0 at the end of this test. The last line of the report adds up both files: 4 + 1
    // points out of 2 * 4.
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out,
              good_ + "\t1\tЧетыре\tпройден\t1 из 1\n" + good_ + "\t2\tМинус три\tпройден\t2 из 2\n" + good_ +
                  "\t3\tТайный\tпройден\t1 из 1\n" + good_ + "\tитого\t4 из 4\tпройдено тестов 3 из 3\n" +
                  fixed_ + "\t1\tЧетыре\tпройден\t1 из 1\n" + fixed_ +
                  "\t2\tМинус три\tне пройден\t0 из 2\tв ячейке 25 (Y) ожидалось -6, а получилось 8\n" +
                  fixed_ +
                  "\t3\tТайный\tне пройден\t0 из 1\tв ячейке 25 (Y) ожидалось 200, а получилось 8\n" +
                  fixed_ + "\tитого\t1 из 4\tпройдено тестов 1 из 3\n" +
                  "итого\tрешений 2, прошли все тесты 1\tбаллов 5 из 8\n");
    EXPECT_EQ(Cli({"check", task_, good_}).status, 0);
}

// Case names and messages stay in their fields and read as UTF-8 whatever
// bytes they hold, as the file names do: a byte that starts no character as
// "\xHH". The message here quotes a file name that is not UTF-8.
TEST_F(CheckTest, TheTextReportIsUtf8WhateverTheNamesAndMessagesHold) {
    // The byte \xff and the control character \x01 each come out as four visible characters, while
    // the backslash before the last letter stays single.
    const std::string task = folder_.Write("odd.vtask", "case Ч\xff\x01\\й\n  expect Y=8\n").string();
    // Only the path is made, not the file. A submission that cannot be opened fails its case with
    // 0 points and status 5, whereas a missing task file ends the run with status 1.
    const std::string file = (folder_.Path() / "bad\xff.vasm").string();
    const std::string escaped = (folder_.Path() / "bad\\xff.vasm").string();
    const CliRun run = Cli({"check", task, file});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, escaped + "\t1\tЧ\\xff\\x01\\й\tне пройден\t0 из 1\tне удалось открыть файл «" +
                           escaped + "»: нет такого файла\n" + escaped +
                           "\tитого\t0 из 1\tпройдено тестов 0 из 1\nитого\tрешений 1, прошли все тесты "
                           "0\tбаллов 0 из 1\n");
}

TEST_F(CheckTest, ExitStatusesForTaskErrorsAndWrongCommandLines) {
    const std::string broken = folder_.Write("broken.vtask", "case A\n  expect Y=\n  frob\n").string();
    const CliRun errors = Cli({"check", broken, good_});
    EXPECT_EQ(errors.status, 1);
    EXPECT_EQ(errors.out, "");
    EXPECT_NE(errors.err.find(broken + ":2:12: "), std::string::npos) << errors.err;
    EXPECT_NE(errors.err.find(broken + ":3:3: "), std::string::npos) << errors.err;
    EXPECT_EQ(Cli({"check", (folder_.Path() / "none.vtask").string(), good_}).status, 1);
    // Each list is wrong in one way: no task, no submission, two report formats at once, --trace
    // together with check, zero jobs, or a step limit that is no number. They must end with status
    // 2 and leave standard output empty, so that a script never takes part of a report for a
    // result.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"check"},
                                               {"check", task_},
                                               {"--json", "--csv", "check", task_, good_},
                                               {"--trace", "check", task_, good_},
                                               {"--jobs", "0", "check", task_, good_},
                                               {"--max-steps", "x", "check", task_, good_}}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("vorn-cli: ")) << run.err;
    }
}

TEST_F(CheckTest, TheStepLimitOfTheTaskEndsAnEndlessProgram) {
    const CliRun run = Cli({"check", task_, endless_});
    EXPECT_EQ(run.status, 5);
    EXPECT_NE(run.out.find("программа не остановилась за 100 команд"), std::string::npos) << run.out;
    // The 7 from the command line takes effect although the task says 100.
    EXPECT_NE(Cli({"--max-steps", "7", "check", task_, endless_}).out.find("за 7 команд"), std::string::npos);
}

TEST_F(CheckTest, SpreadOverThreadsTheReportStaysInTheOrderOfTheFiles) {
    std::vector<std::string> args = {"--jobs", "1", "check", task_};
    // Repeats the three programs over 40 places. The endless ones use up their 100 steps in each
    // case while the others stop after three or four, so with several threads the files need not
    // finish in the order they were given.
    for (int i = 0; i < 40; ++i) args.push_back(i % 3 == 0 ? good_ : i % 3 == 1 ? fixed_ : endless_);
    const CliRun one = Cli(args);
    // Replaces the value of --jobs, so it must stay the second word of args. The two runs are
    // compared only with each other; the wording of the report is pinned by the first test.
    args[1] = "8";
    const CliRun eight = Cli(args);
    EXPECT_EQ(one.out, eight.out);
    EXPECT_EQ(one.status, eight.status);
}

TEST_F(CheckTest, JsonAndCsvReports) {
    // The hidden case shows how the two messages differ: message names the cell and both values,
    // student_message says only that a hidden test failed. For an open case they are equal, and
    // for a passed one both are empty.
    const CliRun json = Cli({"--json", "check", task_, fixed_});
    EXPECT_EQ(json.status, 5);
    EXPECT_EQ(json.out,
              "{\"file\":\"" + fixed_ +
                  "\",\"points\":1,\"max_points\":4,\"passed\":false,\"cases\":["
                  "{\"name\":\"Четыре\",\"passed\":true,\"points\":1,\"max_points\":1,\"hidden\":false,"
                  "\"message\":\"\",\"student_message\":\"\",\"executed\":3},"
                  "{\"name\":\"Минус три\",\"passed\":false,\"points\":0,\"max_points\":2,\"hidden\":false,"
                  "\"message\":\"в ячейке 25 (Y) ожидалось -6, а получилось 8\","
                  "\"student_message\":\"в ячейке 25 (Y) ожидалось -6, а получилось 8\",\"executed\":3},"
                  "{\"name\":\"Тайный\",\"passed\":false,\"points\":0,\"max_points\":1,\"hidden\":true,"
                  "\"message\":\"в ячейке 25 (Y) ожидалось 200, а получилось 8\","
                  "\"student_message\":\"скрытый тест не пройден\",\"executed\":3}]}\n");
    // One row a file with the total, the maximum and then the points of each case in task order,
    // the hidden one included. Rows end in \r\n, unlike the other two forms.
    const CliRun csv = Cli({"--csv", "check", task_, good_, fixed_});
    EXPECT_EQ(csv.out, "файл,баллы,из,Четыре,Минус три,Тайный\r\n" + good_ + ",4,4,1,2,1\r\n" + fixed_ +
                           ",1,4,1,0,0\r\n");
}

// The one-line filter of docs/vorn-cli.md turns a file's JSON object into
// the results file of the common autograders.
TEST_F(CheckTest, TheDocumentedJqFilterMakesAnAutograderResultsFile) {
    // Must match the document character by character, spaces included, so an edit there needs the
    // same edit here. If the document cannot be read, the text is empty and the search fails as
    // well.
    const std::string filter =
        "{score: .points, tests: [.cases[] | {name, score: .points, max_score: .max_points, "
        "output: .message, visibility: (if .hidden then \"after_due_date\" else \"visible\" end)}]}";
    std::ifstream doc(std::string(VORN_SOURCE_DIR) + "/docs/vorn-cli.md");
    const std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find(filter), std::string::npos) << "the filter as docs/vorn-cli.md gives it";
    const auto json = folder_.Write("r.json", Cli({"--json", "check", task_, fixed_}).out);
    // Goes through env to find jq on the PATH. Without jq, env exits with 127 and the assertion
    // below stops the test. -c keeps the result on one line, as the expected text has it.
    const test_support::ProcessResult jq =
        test_support::RunCaptured("/usr/bin/env", {"jq", "-c", filter, json.string()}, folder_.Path());
    ASSERT_EQ(jq.status, 0) << jq.err;
    EXPECT_EQ(jq.out,
              "{\"score\":1,\"tests\":["
              "{\"name\":\"Четыре\",\"score\":1,\"max_score\":1,\"output\":\"\",\"visibility\":\"visible\"},"
              "{\"name\":\"Минус три\",\"score\":0,\"max_score\":2,"
              "\"output\":\"в ячейке 25 (Y) ожидалось -6, а получилось 8\",\"visibility\":\"visible\"},"
              "{\"name\":\"Тайный\",\"score\":0,\"max_score\":1,"
              "\"output\":\"в ячейке 25 (Y) ожидалось 200, а получилось "
              "8\",\"visibility\":\"after_due_date\"}]}\n");
}

// No --max-steps is given, so the run stops at the built-in 10000000 instructions, the third field
// of the line. The second field repeats the exit status, 3.
TEST(CliEach, AnEndlessProgramEndsAtTheDefaultStepLimit) {
    const test_support::TempFolder folder;
    const std::string loop = folder.Write("loop.dat", "RA 16\nSA 16\n140020\n").string();
    const CliRun run = Cli({"--each", loop, "--", "run"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, loop + "\t3\t10000000\t0\n");
}

}  // namespace
}  // namespace vorn
