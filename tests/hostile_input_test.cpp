// Test files as students break them: names that are no readable file, bytes
// of every kind, numbers of any length. Each load must end in success or in
// its one message, keep what earlier lines stored, and neither wait nor run
// on. The files of hundreds of megabytes are in hostile_size_test.cpp.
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
#include "tests/support/loader_doubles.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test_support::HookLog;
using test_support::SeededState;
using test_support::Stopped;
using test_support::TempFolder;
using test_support::WholeFileRead;
using test_support::WriteRepeated;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// What a load did through its hooks, in order.
std::vector<std::string> Load(MachineState& state, const std::string& name) {
    HookLog log;
    LoadTestFile(state, name, log.Hooks());
    return log.events;
}

// Whether events are those of a load stopped by one message.
bool StoppedByAMessage(const std::vector<std::string>& events) {
    return events.size() == 2 && events[0] == "commands off" && events[1].starts_with("error: ");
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
    const std::vector<std::string> events = Load(state, name);
#ifdef __linux__
    alarm(0);
#endif
    EXPECT_EQ(events, Stopped("Ошибка открытия файла \"" + name + "\""));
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
    const std::vector<std::string> events = Load(state, file.string());
    if (row.message.empty()) {
        EXPECT_TRUE(events == WholeFileRead()) << (events.size() < 2 ? "" : events[1].substr(0, 200));
    } else {
        EXPECT_EQ(events, Stopped(row.message));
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
        const std::vector<std::string> events = Load(state, folder.Write("blob.dat", bytes).string());
        ASSERT_TRUE(events == WholeFileRead() || StoppedByAMessage(events)) << "blob " << blob;
        std::u32string characters;
        if (events.size() == 2) {
            EXPECT_TRUE(DecodeUtf8(events[1].substr(7), characters));
        }
        MachineState registersOnly = SeededState();
        registersOnly.Memory = state.Memory;
        registersOnly.SAK = state.SAK;  // a start address section may set it
        EXPECT_EQ(state, registersOnly) << "blob " << blob;
    }
}

}  // namespace
}  // namespace vorn
