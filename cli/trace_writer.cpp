#include "cli/trace_writer.h"

#include <charconv>
#include <cstring>

#include "core/emulator/emulator.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

constexpr const char* kRegisterNames[kRegisterCount] = {"RA", "PC", "SAK", "RS", "RK", "R1", "R2", "RP"};

char* Decimal(char* at, std::int64_t value) {
    return std::to_chars(at, at + 24, value).ptr;
}

char* Copy(char* at, const char* text, std::size_t size) {
    std::memcpy(at, text, size);
    return at + size;
}

char* Octal6(char* at, std::uint16_t word) {
    for (int digit = 5; digit >= 0; --digit) *at++ = static_cast<char>('0' + ((word >> (3 * digit)) & 7U));
    return at;
}

}  // namespace

const std::string& TraceWriter::Text(std::uint8_t cell, std::uint16_t word) {
    Cached& cached = texts_[cell];
    if (!cached.made || cached.word != word) cached = {true, word, InstructionText(word)};
    return cached.text;
}

void TraceWriter::Executed(const ExecutedStep& step) {
    // Longest line: 20 digits, 3, 6, an instruction text of at most 25
    // characters, eight registers and a cell of at most 11 characters each.
    char line[256];
    char* at = Decimal(line, static_cast<std::int64_t>(++number_));
    *at++ = '\t';
    at = Decimal(at, step.before.SAK);
    *at++ = '\t';
    at = Octal6(at, step.after.RK);
    *at++ = '\t';
    const std::string& text = Text(step.before.SAK, step.after.RK);
    at = Copy(at, text.data(), std::min<std::size_t>(text.size(), 40));
    *at++ = '\t';
    const char* const changesStart = at;
    const auto changed = ChangedRegisters(step.before, step.after);
    for (std::size_t i = 0; i < kRegisterCount; ++i) {
        if (!changed.test(i)) continue;
        if (at != changesStart) *at++ = ' ';
        at = Copy(at, kRegisterNames[i], std::strlen(kRegisterNames[i]));
        *at++ = '=';
        at = Decimal(at, RegisterValue(step.after, static_cast<RegisterName>(i)));
    }
    if (step.wrote && step.oldWord != step.newWord) {
        if (at != changesStart) *at++ = ' ';
        *at++ = 'M';
        at = Decimal(at, step.cell);
        *at++ = '=';
        at = Decimal(at, step.newWord);
    }
    *at++ = '\n';
    out_.Append({line, static_cast<std::size_t>(at - line)});
}

}  // namespace vorn
