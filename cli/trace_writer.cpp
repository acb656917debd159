#include "cli/trace_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/loader/utf8.h"
#include "core/machine/registers.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

// The longest instruction text a line holds, in bytes: a longer one (a long
// label's) is cut, at a character.
constexpr std::size_t kLongestText = 40;

// "00" to "99", for two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Decimal digits, counted first, then written from the last ones back, two
// at a time.
char* Decimal(char* at, std::uint64_t value) {
    std::size_t size = 1;
    for (std::uint64_t rest = value / 10; rest != 0; rest /= 10) ++size;
    char* digit = at + size;
    for (; value >= 100; value /= 100) {
        digit -= 2;
        std::memcpy(digit, &kDigitPairs[2 * (value % 100)], 2);
    }
    if (value >= 10)
        std::memcpy(digit - 2, &kDigitPairs[2 * value], 2);
    else
        digit[-1] = static_cast<char>('0' + value);
    return at + size;
}

char* Signed(char* at, std::int64_t value) {
    if (value >= 0) return Decimal(at, static_cast<std::uint64_t>(value));
    *at++ = '-';
    return Decimal(at, static_cast<std::uint64_t>(-value));
}

char* Copy(char* at, const char* text, std::size_t size) {
    std::memcpy(at, text, size);
    return at + size;
}

// The blank-separated NAME=VALUE items of one line, in the memory window's
// order of the registers.
struct Changes {
    char* at;
    const char* start = at;

    void Separate() {
        if (at != start) *at++ = ' ';
    }
    void Add(std::string_view name, bool changed, std::int32_t value) {
        if (!changed) return;
        Separate();
        for (const char c : name) *at++ = c;
        *at++ = '=';
        at = Signed(at, value);
    }
};

char* Octal6(char* at, std::uint16_t word) {
    for (int digit = 5; digit >= 0; --digit) *at++ = static_cast<char>('0' + ((word >> (3 * digit)) & 7U));
    return at;
}

}  // namespace

// The number's digits are counted up in place: no division per line.
void TraceWriter::NextNumber() {
    for (std::size_t i = numberSize_; i-- > 0;) {
        if (number_[i] != '9') {
            ++number_[i];
            return;
        }
        number_[i] = '0';
    }
    std::copy_backward(number_.begin(), number_.begin() + numberSize_, number_.begin() + numberSize_ + 1);
    number_[0] = '1';
    ++numberSize_;
}

void TraceWriter::UseNames(std::optional<CellNames> names) {
    names_ = std::move(names);
    texts_ = {};
}

// The cells that the text of a word reads: cell 0, and with names the base
// cells too.
BaseCells TraceWriter::Bases() const {
    BaseCells bases{};
    if (machine_ == nullptr) return bases;
    if (!names_) {
        bases[0] = static_cast<std::uint8_t>(machine_->Memory[0]);
        return bases;
    }
    return BaseCellsOf(*machine_);
}

const std::string& TraceWriter::Text(std::uint8_t cell, std::uint16_t word) {
    Cached& cached = texts_[cell];
    const BaseCells bases = Bases();
    if (!cached.made || cached.word != word || cached.bases != bases) {
        const std::string text =
            names_ ? LabelledInstructionText(word, bases, *names_) : InstructionText(word, bases[0]);
        cached = {true, word, bases, std::string(CutAtCharacter(text, kLongestText))};
    }
    return cached.text;
}

void TraceWriter::Executed(const ExecutedStep& step) {
    // Longest line: 20 digits, 3, 6, an instruction text of at most
    // kLongestText bytes, eight registers and a cell of at most 11 characters
    // each, the separators.
    char line[256];
    char* at = Copy(line, number_.data(), numberSize_);
    *at++ = '\t';
    at = Decimal(at, step.before.SAK);
    *at++ = '\t';
    at = Octal6(at, step.after.RK);
    *at++ = '\t';
    const std::string& text = Text(step.before.SAK, step.after.RK);
    at = Copy(at, text.data(), text.size());
    *at++ = '\t';
    Changes changes{at};
    const RegisterValues& a = step.before;
    const RegisterValues& b = step.after;
    for (const RegisterInfo& r : kRegisters) {
        const std::int32_t value = RegisterValue(b, r.name);
        changes.Add(r.text, RegisterValue(a, r.name) != value, value);
    }
    if (step.wrote && step.oldWord != step.newWord) {
        changes.Separate();
        *changes.at++ = 'M';
        changes.at = Decimal(changes.at, step.cell);
        *changes.at++ = '=';
        changes.at = Signed(changes.at, step.newWord);
    }
    at = changes.at;
    *at++ = '\n';
    NextNumber();
    if (!out_.Append({line, static_cast<std::size_t>(at - line)})) RequestStop();
}

}  // namespace vorn
