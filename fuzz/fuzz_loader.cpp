// The test file loader on arbitrary file contents. Whatever the bytes, the
// load must end in success or in one message, in this order of hooks:
//   commands off, then either one message, or commands on and a refresh;
// it must change nothing but memory and SAK; a failed load must keep exactly
// what the lines before the failing one stored; reading the same bytes in
// small blocks, and reading them without the shortcuts for common lines, must
// give the same outcome as reading the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/loader/test_file_loader.h"
#include "core/loader/test_file_reader.h"
#include "core/loader/utf8.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/machine_states.h"
#include "tests/support/temp_folder.h"

namespace vorn::fuzz {
namespace {

using test_support::ChunkedSource;
using test_support::HookLog;
using test_support::SeededState;

constexpr std::string_view kMessagePrefixes[] = {
    "Ошибка в секции адреса сегмента \"",
    "Неправильный адрес сегмента ",
    "Неправильный формат секции пускового адреса \"",
    "Неправильный пусковой адрес ",
    "Неправильный формат секции базового адреса \"",
    "Неправильный адрес базовой ячейки ",
    "Ошибка в числе ",
    "Ошибка в восьмеричном числе ",
    "Ошибка в восьмеричном слове ",
};

void CheckMessage(const std::string& event) {
    constexpr std::string_view kError = "error: ";
    Require(event.starts_with(kError), "the message is not the hook's text");
    const std::string_view message = std::string_view(event).substr(kError.size());
    const bool known = std::ranges::any_of(kMessagePrefixes, [&](std::string_view p) {
        return message.size() > p.size() && message.starts_with(p);
    });
    Require(known, "a message that the loader does not have, or one without its text");
    std::u32string characters;
    Require(DecodeUtf8(message, characters), "the message is not UTF-8");
}

// Only memory and SAK may differ.
bool SameRegistersButSak(const MachineState& a, const MachineState& b) {
    MachineState registers = b;
    registers.Memory = a.Memory;
    registers.SAK = a.SAK;
    return a == registers;
}

struct Outcome {
    bool whole = false;
    std::vector<std::string> events;  // the messages only
    MachineState state;
};

Outcome ReadInBlocks(std::string_view bytes, std::size_t chunk, ReadShortcuts shortcuts = {}) {
    Outcome outcome{false, {}, SeededState()};
    ChunkedSource source(bytes, chunk);
    HookLog log;
    outcome.whole = ReadTestFile(outcome.state, source, log.Hooks(), shortcuts);
    outcome.events = std::move(log.events);
    return outcome;
}

// Where lines end: 0, behind every LF, and the end of the bytes.
std::vector<std::size_t> LineCuts(std::string_view bytes) {
    std::vector<std::size_t> cuts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') cuts.push_back(i + 1);
    }
    if (cuts.back() != bytes.size()) cuts.push_back(bytes.size());
    return cuts;
}

// A failed load keeps what the lines before the failing one stored: the
// longest run of whole lines that loads must leave the very same state, and
// one line more must fail with the same message.
void CheckFailureKeepsEarlierLines(std::string_view bytes, const Outcome& failed) {
    const std::vector<std::size_t> cuts = LineCuts(bytes);
    std::size_t good = 0;               // cuts[good] loads whole
    std::size_t bad = cuts.size() - 1;  // cuts[bad] fails
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (ReadInBlocks(bytes.substr(0, cuts[middle]), bytes.size()).whole ? good : bad) = middle;
    }
    const Outcome before = ReadInBlocks(bytes.substr(0, cuts[good]), bytes.size());
    Require(before.whole, "the lines before the failing one do not load");
    Require(before.state == failed.state, "a failed load lost or changed what earlier lines stored");
    const Outcome upTo = ReadInBlocks(bytes.substr(0, cuts[bad]), bytes.size());
    Require(!upTo.whole && upTo.events == failed.events, "the failing line fails otherwise on its own");
}

Outcome LoadFile(const std::filesystem::path& file, std::string_view bytes) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Require(static_cast<bool>(out), "the input file could not be written");
    }
    Outcome outcome{false, {}, SeededState()};
    HookLog log;
    try {
        LoadTestFile(outcome.state, file.string(), log.Hooks());
    } catch (const TestFileReadError&) {
        Require(log.events == std::vector<std::string>{"commands off"}, "a read failure after other hooks");
        return outcome;
    }
    Require(!log.events.empty() && log.events.front() == "commands off", "commands not switched off first");
    outcome.whole = log.events == test_support::WholeFileRead();
    if (!outcome.whole) {
        Require(log.events.size() == 2, "hooks called in an order of their own");
        CheckMessage(log.events[1]);
        outcome.events = {log.events[1]};
    }
    return outcome;
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::fuzz;
    static const vorn::test_support::TempFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const Outcome loaded = LoadFile(folder.Path() / "input.dat", bytes);
    Require(SameRegistersButSak(loaded.state, SeededState()), "the load changed a register other than SAK");

    const std::size_t chunk = 1 + (size * 31 + (size ? data[size / 2] : 0)) % 67;
    const Outcome blocks = ReadInBlocks(bytes, chunk);
    Require(blocks.whole == loaded.whole && blocks.events == loaded.events,
            "reading in small blocks ends otherwise");
    Require(blocks.state == loaded.state, "reading in small blocks stores otherwise");

    // The shortcuts for common lines read as the general handling does: the
    // bytes whole in one block, so that no line needs a copy.
    const Outcome general = ReadInBlocks(bytes, size + 1, {false, false, false});
    Require(general.whole == loaded.whole && general.events == loaded.events && general.state == loaded.state,
            "the shortcuts for common lines read otherwise than the general handling");

    if (!loaded.whole) CheckFailureKeepsEarlierLines(bytes, loaded);
    return 0;
}
