// Test files as students break them: names that are no readable file, bytes
// of every kind, lines and numbers of any length. Each load must end in
// success or in its one message, keep what earlier lines stored, and neither
// wait, run on nor take memory beyond a small multiple of its longest line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/loader/line_reader.h"
#include "core/loader/test_file_list.h"
#include "core/loader/test_file_loader.h"
#include "core/loader/utf8.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ADDRESS_SANITIZER 1
#endif
#endif

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test_support::SeededState;
using test_support::TempFolder;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// How a load ended, as its hooks saw it.
struct Outcome {
    std::vector<std::string> messages;
    std::vector<bool> switches;  // SetProgramCommands, in order
    int refreshes = 0;

    bool Whole() const { return messages.empty() && switches == std::vector{false, true} && refreshes == 1; }
    bool Stopped() const { return messages.size() == 1 && switches == std::vector{false} && refreshes == 0; }
};

Outcome Load(MachineState& state, const std::string& name) {
    Outcome outcome;
    const LoaderHooks hooks{
        [&](const std::string& text) { outcome.messages.push_back(text); },
        [&](bool enabled) { outcome.switches.push_back(enabled); },
        [&] { ++outcome.refreshes; },
    };
    LoadTestFile(state, name, hooks);
    return outcome;
}

// Writes piece again and again up to size bytes, then tail, in large writes;
// nothing of the file's size is held in memory.
fs::path WriteRepeated(const fs::path& file, const std::string& piece, std::size_t size,
                       const std::string& tail = {}) {
    std::string buffer;
    while (buffer.size() + piece.size() <= 4 * kMiB) buffer += piece;
    std::ofstream out(file, std::ios::binary);
    for (std::size_t left = size; left > 0;) {
        const std::size_t count = std::min(left, buffer.size() - buffer.size() % piece.size());
        out.write(buffer.data(), static_cast<std::streamsize>(count));
        left -= count;
    }
    out << tail;
    EXPECT_TRUE(out.good()) << file;
    return file;
}

// -------------------------------------------------- names that are no file

struct NameCase {
    const char* name;
    // Makes what the name is to stand for in folder and gives the name.
    std::function<std::string(const TempFolder& folder)> make;
};

void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.name;
}

class HostileNameTest : public ::testing::TestWithParam<NameCase> {
protected:
    TempFolder folder_;
};

TEST_P(HostileNameTest, GetsTheOpenErrorAtOnceAndChangesNothing) {
    const std::string name = GetParam().make(folder_);
    MachineState state = SeededState();
#ifdef __linux__
    alarm(20);  // a load that waits on the name ends the test
#endif
    const Outcome outcome = Load(state, name);
#ifdef __linux__
    alarm(0);
#endif
    ASSERT_TRUE(outcome.Stopped());
    EXPECT_EQ(outcome.messages[0], "Ошибка открытия файла \"" + name + "\"");
    EXPECT_EQ(state, SeededState());
}

// Lists the folder, as the test file list does, then lets change turn the
// listed file into something else before the load; gives the listed name.
std::string ChangedAfterListing(const TempFolder& folder,
                                const std::function<void(const fs::path&)>& change) {
    const fs::path file = folder.Write("listed.dat", "SA 20\n1\n");
    EXPECT_EQ(ListTestFiles(folder.Path()), std::vector<std::string>{"listed.dat"});
    change(file);
    return (folder.Path() / "listed.dat").string();
}

const NameCase kNames[] = {
    {"VanishedAfterListing",
     [](const TempFolder& f) { return ChangedAfterListing(f, [](const fs::path& p) { fs::remove(p); }); }},
    {"DirectoryAfterListing",
     [](const TempFolder& f) {
         return ChangedAfterListing(f, [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         });
     }},
    {"NameOfManyThousandCharacters",
     [](const TempFolder& f) { return (f.Path() / std::string(100000, 'a')).string() + ".dat"; }},
    {"FileTakenAsFolder",
     [](const TempFolder& f) { return (f.Write("test.dat", "1\n") / "x.dat").string(); }},
#ifdef __linux__
    {"PipeAfterListing",
     [](const TempFolder& f) {
         return ChangedAfterListing(f, [](const fs::path& p) {
             fs::remove(p);
             EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
         });
     }},
    {"LinkToPipe",
     [](const TempFolder& f) {
         const fs::path pipe = f.Path() / "pipe";
         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
         fs::create_symlink(pipe, f.Path() / "link.dat");
         return (f.Path() / "link.dat").string();
     }},
    {"PipeWithAWriterThatNeverWrites",
     [](const TempFolder& f) {
         const fs::path pipe = f.Path() / "pipe.dat";
         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
         // Kept open for the life of the process: a writer that never writes.
         EXPECT_GE(open(pipe.c_str(), O_RDWR | O_CLOEXEC), 0);
         return pipe.string();
     }},
    {"Socket",
     [](const TempFolder& f) {
         const fs::path socketPath = f.Path() / "s.dat";
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
         const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         EXPECT_EQ(listen(s, 1), 0);
         return socketPath.string();
     }},
    {"TerminalDevice", [](const TempFolder&) { return "/dev/tty"s; }},
    {"RandomDevice", [](const TempFolder&) { return "/dev/urandom"s; }},
#endif
};

INSTANTIATE_TEST_SUITE_P(Names, HostileNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------- bytes of any kind

struct ContentCase {
    const char* name;
    std::function<void(const fs::path& file)> write;
    std::string message;                       // empty: the whole file is read
    std::vector<std::pair<int, Word>> stored;  // the cells the file writes
};

void PrintTo(const ContentCase& row, std::ostream* out) {
    *out << row.name;
}

std::function<void(const fs::path&)> Bytes(std::string bytes) {
    return
        [bytes = std::move(bytes)](const fs::path& file) { std::ofstream(file, std::ios::binary) << bytes; };
}

std::function<void(const fs::path&)> Repeated(std::string piece, std::size_t size, std::string tail = {}) {
    return [=](const fs::path& file) { WriteRepeated(file, piece, size, tail); };
}

const std::string kMillionSevens(1000000, '7');
const std::string kMillionZeros(1000000, '0');
const std::string kMillionNines(1000000, '9');
const std::size_t kBlock = LineReader::kBlockSize;

const ContentCase kContents[] = {
    // Digit runs of a million digits.
    {"MillionDigitWord",
     Bytes("SA 20\n1\n" + kMillionSevens + "\n2\n"),
     "Ошибка в восьмеричном слове " + kMillionSevens,
     {{20, 1}}},
    {"MillionDigitWordEndingInEight",
     Bytes(kMillionZeros + "8\n"),
     "Ошибка в восьмеричном числе " + kMillionZeros + "8",
     {}},
    {"MillionZerosBeforeAWord", Bytes(kMillionZeros + "177777\n"), "", {{0, -1}}},
    {"MillionDigitSegment", Bytes("SA " + kMillionNines + "\n"), "Ошибка в числе " + kMillionNines, {}},
    {"MillionDigitStart", Bytes("ra " + kMillionSevens + "\n"), "Ошибка в числе " + kMillionSevens, {}},
    {"MillionZerosInSections",
     Bytes("SA " + kMillionZeros + "20\nBA " + kMillionZeros + "3 " + kMillionZeros + "7\n5\n"),
     "",
     {{3, 7}, {20, 5}}},
    // Line ends of other systems.
    {"CrOnlyLineEnds", Bytes("SA 20\r1\r2\r"), "", {}},  // one line: SA 2012
    {"CrOnlyDigits", Repeated("7\r", 2000000), "Ошибка в восьмеричном слове " + kMillionSevens, {}},
    {"OnlyCrs", Repeated("\r", 10 * kMiB), "", {}},
    {"Utf16WithByteOrderMark",
     Bytes("\xff\xfe"
           "S\0A\0 \0"
           "2\0"
           "0\0\r\0\n\0"
           "1\0\r\0\n\0"s),
     "",
     {{0, 2}, {1, 1}}},
    {"Utf8ByteOrderMark", Bytes("\xef\xbb\xbfSA 20\n1\n"), "", {{20, 1}}},
    // NUL bytes and other control characters.
    {"OnlyNuls", Repeated("\0"s, 16 * kMiB), "", {}},
    {"NulSplitsANumber",
     Bytes("SA 2\0"
           "0\n5\n"s),
     "Неправильный адрес сегмента 2",
     {}},
    {"ControlCharacters",
     Bytes("\x01\x02SA\x7f\x1b 20\x1a\n1\x1a\n\x0c\x0b"
           "2\n"),
     "",
     {{20, 1}, {21, 2}}},
    // Ctrl-Z where a block of the reader ends.
    {"CtrlZMidLineAtBlockStart",
     Bytes(std::string(kBlock, ' ') + "\x1a"
                                      "5\n6\n"),
     "",
     {{0, 5}, {1, 6}}},
    {"CtrlZLineStartAtBlockStart",
     Bytes("1" + std::string(kBlock - 2, ' ') +
           "\n\x1a"
           "2\n"),
     "",
     {{0, 1}}},
    // Encodings mixed line by line, and bytes that are no UTF-8.
    {"MixedEncodings",
     Bytes("# комментарий\n# \xea\xee\xec\xec\xe5\xed\xf2\n SA 20 # \xff\xfe\n1 # ё\n"
           "ra \xc0\x80\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82\n2\n"),
     "Неправильный формат секции пускового адреса \"RA \u0410\u0402\u041d\u00a0\u0402\u0424\u0402\u0402\u0402"
     "\u0412\u201a\"",
     {{20, 1}}},
};

class HostileContentTest : public ::testing::TestWithParam<ContentCase> {
protected:
    TempFolder folder_;
};

TEST_P(HostileContentTest, EndsInSuccessOrItsMessageKeepingEarlierLines) {
    const ContentCase& row = GetParam();
    const fs::path file = folder_.Path() / "test.dat";
    row.write(file);
    MachineState state = SeededState();
    MachineState expected = state;
    for (const auto& [cell, word] : row.stored) {
        expected.Memory[cell] = word;
    }
    const Outcome outcome = Load(state, file.string());
    if (row.message.empty()) {
        EXPECT_TRUE(outcome.Whole()) << (outcome.messages.empty() ? "" : outcome.messages[0].substr(0, 200));
    } else {
        ASSERT_TRUE(outcome.Stopped());
        EXPECT_EQ(outcome.messages[0], row.message);
    }
    EXPECT_EQ(state, expected);
}

INSTANTIATE_TEST_SUITE_P(Contents, HostileContentTest, ::testing::ValuesIn(kContents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileBytesTest, BinaryDataEndsInSuccessOrOneUtf8Message) {
    TempFolder folder;
    std::mt19937_64 random(7);
    for (int blob = 0; blob < 8; ++blob) {
        std::string bytes(kMiB, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        MachineState state = SeededState();
        const Outcome outcome = Load(state, folder.Write("blob.dat", bytes).string());
        ASSERT_TRUE(outcome.Whole() || outcome.Stopped()) << "blob " << blob;
        std::u32string characters;
        for (const std::string& message : outcome.messages) EXPECT_TRUE(DecodeUtf8(message, characters));
        MachineState registersOnly = SeededState();
        registersOnly.Memory = state.Memory;
        registersOnly.SAK = state.SAK;  // a start address section may set it
        EXPECT_EQ(state, registersOnly) << "blob " << blob;
    }
}

// ------------------------------------------------------ size and memory

// Ten million lines: each cell ends holding its own number, whatever the
// length of the file, and an error on the last line keeps all of it.
TEST(HostileSizeTest, TenMillionLinesLoadAndAnErrorAfterThemKeepsThem) {
    std::string cycle;  // 256 lines: the words 0 to 255, in octal
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o\n", cell);
        cycle += octal;
    }
    constexpr std::size_t kCycles = 10000000 / kMemoryCells + 1;
    TempFolder folder;
    MachineState expected = SeededState();
    for (int cell = 0; cell < kMemoryCells; ++cell) expected.Memory[cell] = static_cast<Word>(cell);
    for (const std::string tail : {"", "9\n"}) {
        MachineState state = SeededState();
        const fs::path file = WriteRepeated(folder.Path() / "long.dat", cycle, kCycles * cycle.size(), tail);
        const Outcome outcome = Load(state, file.string());
        EXPECT_TRUE(tail.empty() ? outcome.Whole() : outcome.Stopped());
        EXPECT_EQ(state.Memory, expected.Memory);
    }
}

TEST(HostileSizeTest, LineOf200MegabytesLoads) {
    TempFolder folder;
    const std::string tail = "\nsa 20 " + std::string(kMiB, 'x') + "\n7\n";
    const fs::path file = WriteRepeated(folder.Path() / "wide.dat", "abc # ", 200 * kMiB, tail);
    MachineState state = SeededState();
    EXPECT_TRUE(Load(state, file.string()).Whole());
    EXPECT_EQ(state.Memory[20], 7);
}

#if defined(__linux__) && !defined(VORN_ADDRESS_SANITIZER)
long PeakRssKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// How much the peak resident memory of a fresh child process grows while it
// loads file, in bytes; none when the child could not report it.
std::optional<std::size_t> LoadPeakGrowth(const fs::path& file) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // peak := what is resident now
        const long before = PeakRssKilobytes();
        MachineState state;
        LoadTestFile(state, file.string(), {});
        const long grown = (PeakRssKilobytes() - before) * 1024;
        const bool sent = write(channel[1], &grown, sizeof grown) == sizeof grown;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    long grown = -1;
    const bool received = child > 0 && read(channel[0], &grown, sizeof grown) == sizeof grown;
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return static_cast<std::size_t>(grown);
}

struct MemoryCase {
    const char* name;
    std::string piece;  // repeated to fill the file
    std::size_t size;   // bytes of the repeated part
    std::string tail;
    std::size_t longestLine;  // bytes
};

// Reading keeps the line and its processed form; a section line's message
// quotes the processed line once more.
constexpr std::size_t kLongestLineCopies = 5;

void PrintTo(const MemoryCase& row, std::ostream* out) {
    *out << row.name;
}

class LoadMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(LoadMemoryTest, StaysWithinASmallMultipleOfTheLongestLine) {
    const MemoryCase& row = GetParam();
    TempFolder folder;
    const fs::path file = WriteRepeated(folder.Path() / "big.dat", row.piece, row.size, row.tail);
    const auto grown = LoadPeakGrowth(file);
    ASSERT_TRUE(grown.has_value());
    const std::size_t bound = kLongestLineCopies * row.longestLine + 16 * kMiB;
    EXPECT_LE(*grown, bound) << "grew by " << *grown / kMiB << " MiB";
}

const MemoryCase kMemoryCases[] = {
    {"SectionLineOf200Megabytes", "sa ", 200 * kMiB, "1\n", 200 * kMiB},
    {"QuotedLineOf200Megabytes", "ra ", 200 * kMiB, "\n", 200 * kMiB},
    {"Utf8LineOf200Megabytes", "ёж ", 200 * kMiB, "\n", 200 * kMiB},
    {"Cp1251LineOf200Megabytes", "\xb8\xe6 ", 200 * kMiB, "\n", 200 * kMiB},
    {"TenMillionShortLines", "7\nsa 20\nx\n", 10000000 / 3 * 11, "", 7},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadMemoryTest, ::testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace vorn
