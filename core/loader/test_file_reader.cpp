/*
 * Fills the machine state from the lines of a test file. A line either is a bare word, stored at
 * once, or is processed, classified and passed to the handler of its kind, which picks its numbers
 * out as runs of digits. Segment lines set the load address from which the following words are
 * stored, start lines set SAK, and base lines write one of the cells 1 to 7, so the order of lines
 * matters. The first handler to give false ends the load, its message already shown.
 */
#include "core/loader/test_file_reader.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/loader/line_reader.h"
#include "core/loader/line_syntax.h"
#include "core/loader/line_text.h"

namespace vorn {
namespace {

// The prefixes end in a space because the offending text is appended to them directly.
constexpr std::string_view kSegmentFormatError = "Ошибка в секции адреса сегмента ";
constexpr std::string_view kSegmentAddressError = "Неправильный адрес сегмента ";
constexpr std::string_view kStartFormatError = "Неправильный формат секции пускового адреса ";
constexpr std::string_view kStartAddressError = "Неправильный пусковой адрес ";
constexpr std::string_view kBaseFormatError = "Неправильный формат секции базового адреса ";
constexpr std::string_view kBaseCellError = "Неправильный адрес базовой ячейки ";
constexpr std::string_view kNumberError = "Ошибка в числе ";
constexpr std::string_view kOctalDigitError = "Ошибка в восьмеричном числе ";
constexpr std::string_view kOctalWordError = "Ошибка в восьмеричном слове ";

// Section addresses below this (modulo 256) name the base cells and cell 0.
constexpr unsigned kLowestSectionAddress = 8;
constexpr unsigned kFirstBaseCell = 1;
constexpr unsigned kLastBaseCell = 7;

// Compares plain bytes, independent of the locale. The bytes of a multi-byte UTF-8 character are
// all 0x80 or above, so none of them passes for a digit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Joined(std::string_view prefix, std::string_view text) {
    std::string joined(prefix);
    joined.append(text);
    return joined;
}

// The reading of one file: the loader state that lives for one load.
class TestFileLines {
public:
    TestFileLines(MachineState& state, const LoaderHooks& hooks, ReadShortcuts shortcuts)
        : state_(state), hooks_(hooks), processor_(shortcuts.asciiLine), bareWords_(shortcuts.bareWordLine) {}

    // Handles one line of the file; false when it stopped the load.
    bool Handle(std::string_view line);

private:
    // The four handlers give Handle its result: true to go on with the next line, false once an
    // error has been shown.
    bool SegmentSection();
    bool StartSection();
    bool BaseSection();
    bool WordLine();
    void StoreWord(std::uint16_t word);
    std::optional<std::uint8_t> SectionAddress(std::string_view formatError, std::string_view addressError);
    std::string_view NextNumber(std::string_view formatError);
    std::optional<std::int32_t> Decimal(std::string_view text);
    bool Fail(std::string_view prefix, std::string_view text);
    std::string QuotedLine(std::string_view prefix) const;

    MachineState& state_;
    const LoaderHooks& hooks_;
    LineProcessor processor_;
    bool bareWords_;
    std::string_view line_;     // the processed line
    std::size_t position_ = 0;  // where NextNumber searches from
    // The cell for the next word. It stays 0 until a segment section sets it, so words ahead of
    // any such section go to cell 0 onwards.
    std::uint8_t loadAddress_ = 0;
};

bool TestFileLines::Handle(std::string_view line) {
    // This path bypasses line_ and position_; the general path sets both anew before a handler
    // reads them.
    if (const auto word = bareWords_ ? BareWord(line) : std::nullopt) {
        StoreWord(*word);
        return true;
    }
    line_ = processor_.Process(line);
    position_ = 0;
    switch (KindOf(line_)) {
        case LineKind::Segment:
            return SegmentSection();
        case LineKind::Start:
            return StartSection();
        case LineKind::Base:
            return BaseSection();
        case LineKind::Other:
            break;
    }
    return WordLine();
}

bool TestFileLines::SegmentSection() {
    const auto address = SectionAddress(kSegmentFormatError, kSegmentAddressError);
    if (address) {
        loadAddress_ = *address;
    }
    return address.has_value();
}

bool TestFileLines::StartSection() {
    const auto address = SectionAddress(kStartFormatError, kStartAddressError);
    if (address) {
        // Takes effect at once: a later start section replaces it, and an error further down the
        // file does not undo it.
        state_.SAK = *address;
    }
    return address.has_value();
}

// Takes two numbers from the line, the cell and then its value; position_ carries the search from
// the first to the second.
bool TestFileLines::BaseSection() {
    const std::string_view cellText = NextNumber(kBaseFormatError);
    if (cellText.empty()) {
        return false;
    }
    const auto cellNumber = Decimal(cellText);
    if (!cellNumber) {
        return false;
    }
    // A digit run has no sign, so the cast to unsigned keeps the value. The remainder then wraps
    // large numbers: with 256 cells, 257 names cell 1.
    const unsigned cell = static_cast<unsigned>(*cellNumber) % kMemoryCells;
    // Checked before the value is looked for, so a bad cell number is what gets reported even when
    // the value is missing too.
    if (cell < kFirstBaseCell || cell > kLastBaseCell) {
        return Fail(kBaseCellError, cellText);
    }
    const std::string_view valueText = NextNumber(kBaseFormatError);
    if (valueText.empty()) {
        return false;
    }
    const auto value = Decimal(valueText);
    if (value) {
        // Only the low 16 bits are kept: 65535 is stored as the word with all bits set, and 65537
        // as 1.
        state_.Memory[cell] = static_cast<Word>(static_cast<std::uint16_t>(*value));
    }
    return value.has_value();
}

bool TestFileLines::WordLine() {
    // The empty format error keeps NextNumber silent, as a line without digits is no error here.
    // Only the first digit run counts; whatever follows it is ignored.
    const std::string_view text = NextNumber({});
    if (text.empty()) {
        return true;  // a line without digits
    }
    const OctalRun run = ReadOctal(text);
    if (run.hasDecimalDigit) {
        return Fail(kOctalDigitError, text);
    }
    // Must come before the cast to 16 bits below, which would silently drop the high bits of a
    // larger number.
    if (run.value > kLargestWord) {
        return Fail(kOctalWordError, text);
    }
    StoreWord(static_cast<std::uint16_t>(run.value));
    return true;
}

void TestFileLines::StoreWord(std::uint16_t word) {
    state_.Memory[loadAddress_] = static_cast<Word>(word);
    // The 8-bit address wraps from 255 to 0, so the index stays within the 256 cells however many
    // words follow.
    loadAddress_ = static_cast<std::uint8_t>(loadAddress_ + 1);
}

std::optional<std::uint8_t> TestFileLines::SectionAddress(std::string_view formatError,
                                                          std::string_view addressError) {
    const std::string_view text = NextNumber(formatError);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto value = Decimal(text);
    if (!value) {
        return std::nullopt;
    }
    // The limit applies after the reduction: 266 gives 10 and is accepted, 263 gives 7 and is
    // refused. The message quotes the number as it stands in the line, not the reduced one.
    const auto address = static_cast<std::uint8_t>(*value % kMemoryCells);
    if (address < kLowestSectionAddress) {
        Fail(addressError, text);
        return std::nullopt;
    }
    return address;
}

// The next digit run from the position on, the position moved behind it. With
// no digit left, shows formatError followed by the processed line in double
// quotes (nothing for an empty formatError) and gives an empty text. The
// message is built only then: a line may be very long.
std::string_view TestFileLines::NextNumber(std::string_view formatError) {
    const std::string_view line = line_;
    std::size_t first = position_;
    while (first < line.size() && !IsDigit(line[first])) {
        ++first;
    }
    std::size_t last = first;
    while (last < line.size() && IsDigit(line[last])) {
        ++last;
    }
    position_ = last;
    if (first == last && !formatError.empty()) {
        ShowError(hooks_, QuotedLine(formatError));
    }
    // A number found has at least one digit, so callers can take an empty result to mean that
    // there was none.
    return line.substr(first, last - first);
}

// The value of a decimal digit run; none, with the message shown, above
// 2147483647.
std::optional<std::int32_t> TestFileLines::Decimal(std::string_view text) {
    std::int32_t value = 0;
    // The text is a non-empty run of digits, so being out of range is the only way to fail, and
    // the end pointer needs no check.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) {
        Fail(kNumberError, text);
        return std::nullopt;
    }
    return value;
}

// Gives false in every case, so that a handler can show the error and stop the load in one return
// statement.
bool TestFileLines::Fail(std::string_view prefix, std::string_view text) {
    ShowError(hooks_, Joined(prefix, text));
    return false;
}

std::string TestFileLines::QuotedLine(std::string_view prefix) const {
    std::string quoted = Joined(prefix, "\"");
    quoted.append(line_);
    quoted.push_back('"');
    return quoted;
}

}  // namespace

void ShowError(const LoaderHooks& hooks, const std::string& text) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test of the
    // hook.
    if (!text.empty() && hooks.ShowOperationError) {
        hooks.ShowOperationError(text);
    }
}

bool ReadTestFile(MachineState& state, BlockSource& source, const LoaderHooks& hooks,
                  ReadShortcuts shortcuts) {
    LineReader reader(source, shortcuts.noCopyLine);
    TestFileLines lines(state, hooks, shortcuts);
    std::size_t number = 0;
    while (const auto line = reader.Next()) {
        // Counted before the line is handled and for every line, those without digits included, so
        // the first line is 1.
        ++number;
        if (!lines.Handle(*line)) {
            if (hooks.FailedAtLine) {
                hooks.FailedAtLine(number);
            }
            return false;
        }
    }
    return true;
}

}  // namespace vorn
