/*
 * Checks the loading of test files into the machine's memory and registers, from whole files down
 * to single characters. The table tests write text into a temporary file, load it into a seeded
 * state and compare both the logged hook events and the complete state with what the row says.
 * Further down, ReadTestFile and LineReader take their bytes from an in-memory source in chunks of
 * a chosen size, so that block boundaries, read failures and the reading shortcuts can be tested
 * without a file. The last tests cover the code page 1251 and UTF-8 conversions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/loader/cp1251.h"
#include "core/loader/line_reader.h"
#include "core/loader/test_file_loader.h"
#include "core/loader/test_file_reader.h"
#include "core/loader/utf8.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

using namespace std::string_literals;

using test_support::ChunkedSource;
using test_support::HookLog;
using test_support::SeededState;
using test_support::Stopped;

// The events of a load that reaches the end of its file. Tests compare the whole list, so an
// extra, missing or reordered event fails too.
const std::vector<std::string> kWholeFileRead = test_support::WholeFileRead();

class LoaderTest : public ::testing::Test {
protected:
    // The log is new for each call, so the events returned belong to this load alone, while state_
    // carries over from one load to the next within a test.
    std::vector<std::string> Load(const std::string& fileName) {
        HookLog log;
        LoadTestFile(state_, fileName, log.Hooks());
        return log.events;
    }
    // Rewrites the same test.dat, so a second call in one test replaces the earlier content. The
    // stream inside Write is a temporary and is closed before the load begins.
    std::vector<std::string> LoadContent(std::string_view content) {
        return Load(folder_.Write("test.dat", content).string());
    }

    test_support::TempFolder folder_;
    // SeededState gives equal values on each call; OpenErrorTest relies on this when it compares
    // state_ with a fresh one.
    MachineState state_ = SeededState();
};

// ---------------------------------------------------------------- line kinds

struct LoadCase {
    const char* name;
    std::string content;
    std::string error;                         // empty: the whole file is read
    // Values are signed words, so octal 177777 stands here as -1. On error rows these are the
    // cells stored before the error.
    std::vector<std::pair<int, Word>> stored;  // cells the file writes
    std::optional<std::uint8_t> startAddress;  // SAK, when the file sets it
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const LoadCase& row, std::ostream* out) {
    *out << row.name;
}

class LoadContentTest : public LoaderTest, public ::testing::WithParamInterface<LoadCase> {};

// The expected state is a copy of the seeded one with just the row's cells and start address
// changed. Comparing complete states therefore also catches a write to a cell or register that the
// row does not name, on error rows as well.
TEST_P(LoadContentTest, StoresWhatTheFileNamesAndReportsTheFirstError) {
    const LoadCase& row = GetParam();
    MachineState expected = state_;
    for (const auto& [cell, word] : row.stored) {
        expected.Memory[cell] = word;
    }
    if (row.startAddress) {
        expected.SAK = *row.startAddress;
    }
    EXPECT_EQ(LoadContent(row.content), row.error.empty() ? kWholeFileRead : Stopped(row.error));
    EXPECT_EQ(state_, expected);
}

// Section numbers are decimal and found anywhere on the line outside the comment. They may go up
// to 2147483647 and are then reduced: segment 264 becomes cell 8, base value 70000 becomes 70000 -
// 65536 = 4464. Cells 0 to 7 are refused as segment or start, and base cells must be 1 to 7,
// checked after the reduction, though the message shows the number as written.
// 18446744073709551624 is 2^64 + 8 and 4294967304 is 2^32 + 8, so an overflowing parser would take
// both for a valid 8. PROGRAM counts as a start section because it contains RA.
const LoadCase kSections[] = {
    {"SegmentModulo256", "SA 264\n7\n", "", {{8, 7}}, {}},
    {"SegmentModulo256Again", "SA 300\n7\n", "", {{44, 7}}, {}},
    {"SegmentOnCellZero", "SA 256\n1\n", "Неправильный адрес сегмента 256", {}, {}},
    {"SegmentOnBaseCell", "SA 7\n", "Неправильный адрес сегмента 7", {}, {}},
    {"SegmentIsDecimal", "SA 010\n5\n", "", {{10, 5}}, {}},
    {"SegmentLowerCaseWithComment", "sa 12 # start\n5\n", "", {{12, 5}}, {}},
    {"SegmentNumberOnlyInComment", "SA # 20\n", "Ошибка в секции адреса сегмента \"SA \"", {}, {}},
    {"SegmentWinsOverStart", "SA 10 RA 20\n5\n", "", {{10, 5}}, {}},
    {"SegmentNumberTooLarge", "SA 99999999999\n", "Ошибка в числе 99999999999", {}, {}},
    {"SegmentLargestNumber", "SA 2147483647\n5\n", "", {{255, 5}}, {}},
    {"SegmentJustPastLargest", "SA 2147483648\n", "Ошибка в числе 2147483648", {}, {}},
    {"SegmentPast2To64", "SA 18446744073709551624\n", "Ошибка в числе 18446744073709551624", {}, {}},
    {"SegmentManyLeadingZeros", "SA " + std::string(5000, '0') + "12\n5\n", "", {{12, 5}}, {}},
    {"SegmentNumberAfterMinus", "SA -20\n5\n", "", {{20, 5}}, {}},
    {"StartInsideWord", "0123 PROGRAM\n", "", {}, 123},
    {"StartOnBaseCell", "RA 5\n", "Неправильный пусковой адрес 5", {}, {}},
    {"Start", "RA 20\n", "", {}, 20},
    {"StartWithoutNumber", "ra\n", "Неправильный формат секции пускового адреса \"RA\"", {}, {}},
    {"StartPast2To32", "RA 4294967304\n", "Ошибка в числе 4294967304", {}, {}},
    {"Base", "BA 3 100\n", "", {{3, 100}}, {}},
    {"BaseWithoutValue", "BA 3\n", "Неправильный формат секции базового адреса \"BA 3\"", {}, {}},
    {"BaseValueOnlyInComment",
     "ba 3 # 100\n",
     "Неправильный формат секции базового адреса \"BA 3 \"",
     {},
     {}},
    {"BaseWithoutNumbers", "BA\n", "Неправильный формат секции базового адреса \"BA\"", {}, {}},
    {"BaseCellZero", "BA 0 1\n", "Неправильный адрес базовой ячейки 0", {}, {}},
    {"BaseCellEight", "BA 8 1\n", "Неправильный адрес базовой ячейки 8", {}, {}},
    {"BaseCellCheckedBeforeValue", "BA 0\n", "Неправильный адрес базовой ячейки 0", {}, {}},
    {"BaseCellModulo256", "BA 257 5\n", "", {{1, 5}}, {}},
    {"BaseValueModulo65536", "BA 2 70000\n", "", {{2, 4464}}, {}},
    {"BaseValueAllOnes", "BA 2 65535\n", "", {{2, -1}}, {}},
    {"BaseValueAfterMinus", "BA 2 -5\n", "", {{2, 5}}, {}},
    {"BaseValueLargest", "BA 1 2147483647\n", "", {{1, -1}}, {}},
    {"BaseValueTooLarge", "BA 1 2147483648\n", "Ошибка в числе 2147483648", {}, {}},
    {"BaseCellTooLarge", "BA 99999999999 1\n", "Ошибка в числе 99999999999", {}, {}},
    {"BaseInsideWord", "BASE 3 7\n", "", {{3, 7}}, {}},
    {"BaseKeepsLoadAddress", "SA 20\n1\nBA 3 9\n2\n", "", {{20, 1}, {3, 9}, {21, 2}}, {}},
};

// Words are octal and the first run of digits on the line counts: 1234 gives 512 + 128 + 24 + 4 =
// 668. Octal 177777 is the largest that fits 16 bits, and leading zeros do not count towards the
// size. A digit 8 or 9 is reported before the size is, as 2000009 shows. Without a segment section
// the words go to cell 0 onwards, and after cell 255 the address wraps to cell 0, which a segment
// section itself may not name.
const LoadCase kWords[] = {
    {"Word", "1234\n1\n", "", {{0, 668}, {1, 1}}, {}},
    {"WordFirstRunOnly", "0 1 2\n5\n", "", {{0, 0}, {1, 5}}, {}},
    {"WordAmongLetters", "X12Y\n", "", {{0, 10}}, {}},
    {"WordDigitEight", "18\n", "Ошибка в восьмеричном числе 18", {}, {}},
    {"WordDigitsCheckedBeforeValue", "2000009\n", "Ошибка в восьмеричном числе 2000009", {}, {}},
    {"WordAllOnes", "177777\n", "", {{0, -1}}, {}},
    {"WordSignBit", "100000\n", "", {{0, -32768}}, {}},
    {"WordTooLarge", "200000\n", "Ошибка в восьмеричном слове 200000", {}, {}},
    {"WordFarTooLarge", "100000000000\n", "Ошибка в восьмеричном слове 100000000000", {}, {}},
    {"WordPast2To64",
     "1" + std::string(30, '0') + "\n",
     "Ошибка в восьмеричном слове 1" + std::string(30, '0'),
     {},
     {}},
    {"WordLeadingZeros", "0000000000177777\n", "", {{0, -1}}, {}},
    {"WordManyLeadingZeros", std::string(100000, '0') + "17\n", "", {{0, 15}}, {}},
    {"WordNumberInCommentIgnored", "12 # 777\n", "", {{0, 10}}, {}},
    {"LinesWithoutDigits", "END\n\n# 123 a comment\n   \n", "", {}, {}},
    {"LoadAddressWraps", "SA 255\n1\n2\n", "", {{255, 1}, {0, 2}}, {}},
    {"WordsFromCellZero", "1\n2\n", "", {{0, 1}, {1, 2}}, {}},
    {"EmptyFile", "", "", {}, {}},
    {"ErrorOnFifthLineKeepsEarlierLines",
     "SA 20\n1\n2\n3\n18\n4\n",
     "Ошибка в восьмеричном числе 18",
     {{20, 1}, {21, 2}, {22, 3}},
     {}},
};

// Some literals are split after \x1a or \0 because the digit that follows would otherwise become
// part of the escape. Rows with NUL bytes need the s suffix, since a plain literal would end at
// the first NUL. A lone CR vanishes and joins its neighbours, so 1 CR 2 is octal 12, that is 10,
// whereas a NUL between digits ends the run. One malformed byte, even in the comment, makes the
// whole line be read as code page 1251: the two UTF-8 bytes of ё then show as two characters.
const LoadCase kReading[] = {
    {"CrLf", "SA 10\r\n5\r\n", "", {{10, 5}}, {}},
    {"LoneCrDropped", "1\r2\n", "", {{0, 10}}, {}},
    {"LastLineWithoutLineEnd", "SA 10\n5", "", {{10, 5}}, {}},
    {"CtrlZAtLineStartEndsFile",
     "1\n\x1a"
     "2\n3\n",
     "",
     {{0, 1}},
     {}},
    {"CtrlZAsFirstByte",
     "\x1a"
     "1\n",
     "",
     {},
     {}},
    {"CtrlZMidLineIsOrdinary",
     "1\n2\x1a\n3\x1a"
     "4\n5\n",
     "",
     {{0, 1}, {1, 2}, {2, 3}, {3, 5}},
     {}},
    {"NulBytes",
     "SA\0 12\n1\0"
     "2\n"s,
     "",
     {{12, 1}},
     {}},
    {"NulByteQuoted", "SA\0\n"s, "Ошибка в секции адреса сегмента \"SA\0\""s, {}, {}},
    {"Cp1251LineUpperCased", "sa \xb8\n", "Ошибка в секции адреса сегмента \"SA Ё\"", {}, {}},
    {"Utf8LineUpperCased", "sa ё\n", "Ошибка в секции адреса сегмента \"SA Ё\"", {}, {}},
    {"Cp1251Letters",
     "ra \xe0\xe1\xff \x90\x83\xbe\xb3\xbf\xbc\x9a\x9c\x9e\x9d\xa2\x9f\xba\xb4\xb8 caf\n",
     "Неправильный формат секции пускового адреса \"RA АБЯ ЂЃЅІЇЈЉЊЋЌЎЏЄҐЁ CAF\"",
     {},
     {}},
    {"Utf8Letters",
     "ra абя ђѓѕіїјљњћќўџєґё café\n",
     "Неправильный формат секции пускового адреса \"RA АБЯ ЂЃЅІЇЈЉЊЋЌЎЏЄҐЁ CAFÉ\"",
     {},
     {}},
    {"MalformedUtf8ReadAsCp1251",
     "sa ё # \xff\n",
     "Ошибка в секции адреса сегмента \"SA \u0421\u2018 \"",
     {},
     {}},
    {"CyrillicLettersAreNoKeyword", "\xf1\xe0 12\nса 13\n", "", {{0, 10}, {1, 11}}, {}},
};

// GoogleTest accepts just letters, digits and underscores in these names, which is why the rows
// are named in one word.
std::string RowName(const ::testing::TestParamInfo<LoadCase>& info) {
    return info.param.name;
}

// The prefix becomes part of the full test name, so row names have to be unique within their own
// table only.
INSTANTIATE_TEST_SUITE_P(Sections, LoadContentTest, ::testing::ValuesIn(kSections), RowName);
INSTANTIATE_TEST_SUITE_P(Words, LoadContentTest, ::testing::ValuesIn(kWords), RowName);
INSTANTIATE_TEST_SUITE_P(Reading, LoadContentTest, ::testing::ValuesIn(kReading), RowName);

// Lines of 8 MiB without a digit stand before and after the word, which must still land in cell 0.
TEST_F(LoaderTest, LinesOfManyMegabytesLoad) {
    const std::string longLine(8 << 20, 'x');
    EXPECT_EQ(LoadContent(longLine + "\n1\n" + longLine), kWholeFileRead);
    EXPECT_EQ(state_.Memory[0], 1);
    // A 1 followed by 4194304 zeros: the size check must not overflow on it, and the message has
    // to quote the run in full.
    const std::string longRun = "1" + std::string(4 << 20, '0');
    EXPECT_EQ(LoadContent(longRun + "\n"), Stopped("Ошибка в восьмеричном слове " + longRun));
}

// A second load over a used state must write the cells that the file names and leave the rest as
// they are.
TEST_F(LoaderTest, ReloadKeepsRegistersAndUnnamedCells) {
    const auto file = folder_.Write("test.dat", "SA 20\n7\nBA 1 3\n");
    ASSERT_EQ(Load(file.string()), kWholeFileRead);
    // Cell 20 is named by the file and must return to 7; cell 21 and the registers are not, so
    // they must keep these values.
    state_.Memory[20] = 99;
    state_.Memory[21] = 98;
    state_.R = {1, 2};
    // Copied after the edits above. Cell 1 already holds 3 from the first load, so cell 20 is the
    // one difference left to expect.
    MachineState expected = state_;
    expected.Memory[20] = 7;
    EXPECT_EQ(Load(file.string()), kWholeFileRead);
    EXPECT_EQ(state_, expected);
}

// ------------------------------------------------------------------- opening

struct OpenCase {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. It runs inside the test, so whatever it creates goes into that test's own folder.
    std::string (*make)(const test_support::TempFolder& folder);  // gives the name to load
};

void PrintTo(const OpenCase& row, std::ostream* out) {
    *out << row.name;
}

class OpenErrorTest : public LoaderTest, public ::testing::WithParamInterface<OpenCase> {};

// A name that cannot be loaded must give the open error with the name unaltered, and leave the
// state equal to a fresh seeded one.
TEST_P(OpenErrorTest, ShowsTheNameAsPassedAndChangesNothing) {
    const std::string name = GetParam().make(folder_);
#ifndef _WIN32
    // SIGALRM ends the process by default, so a blocked load shows up as a failure after 20
    // seconds instead of stalling the run.
    alarm(20);  // opening or reading must not wait; a hang ends the test
#endif
    const auto events = Load(name);
#ifndef _WIN32
    // Cancels the pending alarm, which would otherwise end the process during a later test.
    alarm(0);
#endif
    EXPECT_EQ(events, Stopped("Ошибка открытия файла \"" + name + "\""));
    EXPECT_EQ(state_, SeededState());
}

// Several of these could be opened without an error: /dev/null would then pass for an empty file,
// which is a valid one, /dev/zero would have no end, and opening a pipe for reading waits until a
// writer comes. All must be refused like a missing file.
const OpenCase kOpenCases[] = {
    {"MissingFile", [](const test_support::TempFolder& f) { return (f.Path() / "none.dat").string(); }},
    {"EmptyName", [](const test_support::TempFolder&) { return std::string(); }},
    {"Directory",
     [](const test_support::TempFolder& f) {
         std::filesystem::create_directory(f.Path() / "old.dat");
         return (f.Path() / "old.dat").string();
     }},
#ifndef _WIN32
    {"NamedPipe",
     [](const test_support::TempFolder& f) {
         const auto pipe = (f.Path() / "pipe.dat").string();
         // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
         // function that gives one.
         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
         return pipe;
     }},
    {"NullDevice", [](const test_support::TempFolder&) { return std::string("/dev/null"); }},
    {"EndlessDevice", [](const test_support::TempFolder&) { return std::string("/dev/zero"); }},
    {"LinkToNothing",
     [](const test_support::TempFolder& f) {
         // The target comes first and is not created, so the link itself exists but leads nowhere.
         std::filesystem::create_symlink(f.Path() / "gone.dat", f.Path() / "link.dat");
         return (f.Path() / "link.dat").string();
     }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Names, OpenErrorTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The failing load has a log of its own, so the expected events must come from that load and not
// from the successful one before it.
TEST_F(LoaderTest, OpenErrorLeavesCommandsOffAfterAnEarlierLoad) {
    ASSERT_EQ(LoadContent("1\n"), kWholeFileRead);
    const std::string missing = (folder_.Path() / "missing.dat").string();
    EXPECT_EQ(Load(missing), Stopped("Ошибка открытия файла \"" + missing + "\""));
}

// The first name holds raw code page 1251 bytes that are not valid UTF-8, the second is UTF-8 and
// the third has a blank.
TEST_F(LoaderTest, NamesInAnyEncodingLoad) {
    for (const std::string name : {"\xe0\xe1.dat", "тест.dat", "a b.dat"}) {
        // Cleared on each round, or the 5 stored under the previous name would let a load that
        // stores nothing pass.
        state_.Memory[0] = 0;
        ASSERT_EQ(Load(folder_.Write(name, "5\n").string()), kWholeFileRead) << name;
        EXPECT_EQ(state_.Memory[0], 5) << name;
    }
}

#ifdef __linux__
TEST_F(LoaderTest, ReadFailureAfterOpeningPropagatesWithCommandsOff) {
    // Reading a process's memory at offset 0 fails with EIO, though the file is regular.
    HookLog log;
    EXPECT_THROW(LoadTestFile(state_, "/proc/self/mem", log.Hooks()), TestFileReadError);
    // The exception replaces the error message: no event follows the first one.
    EXPECT_EQ(log.events, std::vector<std::string>{"commands off"});
}
#endif

// --------------------------------------------------------- reading in blocks

// The lines the reader splits bytes into, read chunk bytes at a time.
std::vector<std::string> LinesOf(const std::string& bytes, std::size_t chunk) {
    ChunkedSource source(bytes, chunk);
    LineReader reader(source);
    std::vector<std::string> lines;
    // Next gives an empty optional at the end of the input, which differs from an optional holding
    // an empty line.
    while (const auto line = reader.Next()) {
        lines.emplace_back(*line);
    }
    return lines;
}

struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReaderTest, SplitsAlikeWhateverTheBlockBoundaries) {
    // CR is dropped wherever it stands, and a last line counts without its LF. A CR alone after
    // the last LF still makes an empty line, while a Ctrl-Z there makes none. Ctrl-Z ends the
    // input at the start of a line and is an ordinary byte elsewhere.
    const SplitCase cases[] = {
        {"", {}},
        {"\n", {""}},
        {"ab\ncd", {"ab", "cd"}},
        {"ab\r\ncd\r\n\r\n", {"ab", "cd", ""}},
        {"a\rb\r\rc\n\r", {"abc", ""}},
        {"a\n\x1a"
         "b\nc\n",
         {"a"}},
        {"a\x1a\n\x1a", {"a\x1a"}},
        {"\r\n\x1a", {""}},
        {"x\0y\n"s, {"x\0y"s}},
        {std::string(200000, 'q') + "\r\nz", {std::string(200000, 'q'), "z"}},
    };
    for (const auto& row : cases) {
        // A chunk of 1 separates every CR from its LF; 1 << 20 exceeds the longest input, 200003
        // bytes, so the source need not split it.
        for (std::size_t chunk : {1, 2, 3, 7, 1 << 20}) {
            EXPECT_EQ(LinesOf(row.bytes, chunk), row.lines) << "chunk " << chunk;
        }
    }
}

// The ten bytes come in pieces of 4, 4 and 2 before the source fails, so both words have been read
// by then and must stay stored.
TEST(ReadTestFileTest, ReadFailureKeepsWhatEarlierLinesStored) {
    MachineState state = SeededState();
    ChunkedSource source("SA 20\n1\n2\n", 4, /*failAtEnd=*/true);
    HookLog log;
    EXPECT_THROW(ReadTestFile(state, source, log.Hooks()), TestFileReadError);
    EXPECT_EQ(state.Memory[20], 1);
    EXPECT_EQ(state.Memory[21], 2);
    // ReadTestFile reports the failure by the exception alone; the event seen after a failed
    // LoadTestFile is absent here.
    EXPECT_TRUE(log.events.empty());
}

TEST(ReadTestFileTest, AnyBytesEndInSuccessOrOneUtf8Message) {
    // The standard fixes the output of mt19937 for a given seed, so a blob number in a failure
    // message can be reproduced.
    std::mt19937 random(20240601);
    const std::string alphabet = "0123456789 SARBsarb#\r\n\x1a\xb8\xd1\x91\xff\x80-"s + '\0';
    for (int blob = 0; blob < 300; ++blob) {
        std::string bytes(random() % 400, ' ');
        for (char& c : bytes) {
            // Odd blobs draw from the alphabet, which makes sections, comments and line ends
            // likely; even blobs are arbitrary bytes.
            c = blob % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        }
        MachineState state;
        ChunkedSource source(bytes, 1 + random() % 64);
        HookLog log;
        const bool whole = ReadTestFile(state, source, log.Hooks());
        // ASSERT, because the code below indexes the first event and must not run on an empty log.
        ASSERT_EQ(log.events.size(), whole ? 0U : 1U) << "blob " << blob;
        std::u32string characters;
        if (!whole) {
            EXPECT_TRUE(DecodeUtf8(log.events[0], characters)) << log.events[0];
        }
    }
}

// ------------------------------------------------------------- shortcuts

// A test file of random lines made of the pieces files hold: words short and
// long, too large or with decimal digits, sections in either case, blanks,
// comments, Cyrillic in UTF-8 and in code page 1251, CR, NUL and Ctrl-Z.
std::string RandomTestFile(std::mt19937& random) {
    static const std::string pieces[] = {"0",    "7",           "177777",   "200000",   "0000000000000000001",
                                         "18",   "9",           "12 34",    " ",        "\t",
                                         "#",    "# comment 9", "sa 20",    "SA 255",   "Sa 3",
                                         "ra 8", "RA 300",      "ba 3 100", "BA 9 1",   "bA 2",
                                         "x",    "word",        "ёж",       "\xb8\xe6", "\xff",
                                         "\xd1", "AS",          "\r",       "\0"s,      "\x1a",
                                         "sa",   "99999999999"};
    std::string file;
    const int lines = 1 + static_cast<int>(random() % 40);
    for (int line = 0; line < lines; ++line) {
        // Zero to three pieces follow each other without a separator, so they also merge into new
        // ones: 7 and 18 make 718, sa and 7 make sa7.
        for (int piece = static_cast<int>(random() % 4); piece > 0; --piece) {
            file += pieces[random() % std::size(pieces)];
        }
        // About one line in 50 gets a run of one digit at least a block long, so that line and its
        // LF cannot lie within a single block.
        if (random() % 50 == 0)
            file += std::string(LineReader::kBlockSize + random() % 100, '1' + random() % 3);
        file += random() % 5 == 0 ? "\r\n" : "\n";
    }
    return file;
}

struct ReadResult {
    std::vector<std::string> events;
    MachineState state;
    bool operator==(const ReadResult&) const = default;
};

ReadResult ReadWith(const std::string& bytes, std::size_t chunk, ReadShortcuts shortcuts) {
    ReadResult result{{}, SeededState()};
    ChunkedSource source(bytes, chunk);
    HookLog log;
    // Success is logged as an extra event, so that a comparison of results covers the return value
    // too.
    if (ReadTestFile(result.state, source, log.Hooks(), shortcuts)) log.events.push_back("whole");
    result.events = std::move(log.events);
    return result;
}

// Each shortcut gives what the general handling gives on the same bytes,
// read whole (so that lines lie within one block) or a few bytes at a time.
TEST(ReadTestFileTest, EveryShortcutReadsAsTheGeneralHandling) {
    // Turns off one shortcut at a time with the others at their defaults, then all three at once.
    const ReadShortcuts kEachOff[] = {
        {.bareWordLine = false}, {.asciiLine = false}, {.noCopyLine = false}, {false, false, false}};
    std::mt19937 random(77);
    for (int file = 0; file < 2000; ++file) {
        const std::string bytes = RandomTestFile(random);
        // Every third file is cut into chunks of 1 to 200 bytes; for the others the chunk is
        // longer than the file.
        const std::size_t chunk = file % 3 == 0 ? 1 + random() % 200 : bytes.size() + 1;
        const ReadResult fast = ReadWith(bytes, chunk, {});
        for (const ReadShortcuts& off : kEachOff) {
            ASSERT_EQ(ReadWith(bytes, chunk, off), fast)
                << "file " << file << ": " << ::testing::PrintToString(bytes.substr(0, 300));
        }
    }
}

// ---------------------------------------------------------- character sets

TEST(Cp1251Test, EveryByteRoundTripsThroughItsCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(byte));
        // An empty optional is unequal to any byte, so a byte whose character does not map back
        // fails here. The round trip also requires 256 different characters.
        EXPECT_EQ(UnicodeToCp1251(c), byte) << byte;
    }
    // The round trip would hold for any one-to-one table, even a shuffled one; these pairs tie it
    // to the real code page.
    const std::pair<unsigned char, char32_t> known[] = {
        {0x41, U'A'}, {0x88, U'€'}, {0xA8, U'Ё'}, {0xB8, U'ё'}, {0xB9, U'№'},
        {0xA5, U'Ґ'}, {0xC0, U'А'}, {0xDF, U'Я'}, {0xE0, U'а'}, {0xFF, U'я'},
    };
    for (const auto& [byte, c] : known) {
        EXPECT_EQ(Cp1251ToUnicode(byte), c) << int(byte);
    }
    EXPECT_FALSE(UnicodeToCp1251(U'é').has_value());
    EXPECT_FALSE(UnicodeToCp1251(U'日').has_value());
}

TEST(Utf8Test, AcceptsOnlyWellFormedText) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"abc\0"s, true},
        {"ёЯ€𝄞", true},
        {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF
        {"\xc0\x80", false},          // overlong NUL
        {"\xe0\x80\xaf", false},      // overlong slash
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xd1", false},              // cut short
        {"\x91", false},              // lone continuation byte
        {"\xd1\x41", false},          // continuation missing
    };
    std::u32string characters;
    for (const auto& [text, wellFormed] : cases) {
        EXPECT_EQ(DecodeUtf8(text, characters), wellFormed) << text;
    }
    std::string encoded;
    // One character for each encoded length, from one byte for a to four for the last.
    for (char32_t c : {U'a', U'ё', U'€', U'𝄞'}) {
        AppendUtf8(encoded, c);
    }
    ASSERT_TRUE(DecodeUtf8(encoded, characters));
    // The buffer was used by the cases above, so this also requires DecodeUtf8 to replace old
    // content instead of appending to it.
    EXPECT_EQ(characters, U"aё€𝄞");
}

}  // namespace
}  // namespace vorn
