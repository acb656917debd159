/*
 * Turns the text naming a register, flag, cell or label into a TaskPlace, and later resolves that
 * place against a program's labels or a machine state. ParseTaskPlace settles the kind from the
 * text alone; a label gets its cell number only in PlaceCell, once the labels are known.
 * PlaceValue and SetPlace serve registers and flags, so callers branch on the kind first. Bad
 * input comes back as an empty optional or a non-empty message, and nothing is kept between calls.
 */
#include "core/task/task_place.h"

#include <array>

#include "core/asm/source_lexer.h"
#include "core/emulator/emulator.h"

namespace vorn {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Digits as a number no larger than largest.
std::optional<std::int64_t> Digits(std::string_view digits, int base, std::int64_t largest) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c) || c - '0' >= base) return std::nullopt;
        value = value * base + (c - '0');
        // Checking after each digit keeps the value small, so even a very long text cannot
        // overflow it.
        if (value > largest) return std::nullopt;
    }
    return value;
}

// "+N" or "-N" after a name, as a cell offset.
bool Offset(std::string_view text, int& offset) {
    if (text.empty()) return true;
    if (text[0] != '+' && text[0] != '-') return false;
    const auto value = Digits(text.substr(1), 10, 255);
    if (!value) return false;
    offset = static_cast<int>(text[0] == '-' ? -*value : *value);
    return true;
}

}  // namespace

std::optional<TaskPlace> ParseTaskPlace(std::string_view text, std::string& problem) {
    TaskPlace place;
    place.text = std::string(text);
    // The whole text is compared, so R1+2 is no register and goes on to be read as label R1 with
    // offset 2. The table position kept in index equals the RegisterName value, which PlaceValue
    // and SetPlace cast back.
    for (std::size_t i = 0; i < kRegisters.size(); ++i)
        if (SameName(text, kRegisters[i].text)) {
            place.kind = TaskPlace::Kind::kRegister;
            place.index = static_cast<int>(i);
            return place;
        }
    for (std::size_t i = 0; i < kFlags.size(); ++i)
        if (SameName(text, kFlags[i].text)) {
            place.kind = TaskPlace::Kind::kFlag;
            place.index = static_cast<int>(i);
            return place;
        }
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && text[nameEnd] != '+' && text[nameEnd] != '-') ++nameEnd;
    const std::string_view name = text.substr(0, nameEnd);
    int offset = 0;
    const bool offsetRead = Offset(text.substr(nameEnd), offset);
    // M and a digit commit the text to being a cell: M4X is refused, not tried as a label, while
    // MAX goes on to the label rules.
    const bool cellName = name.size() > 1 && (name[0] == 'M' || name[0] == 'm') && IsDigit(name[1]);
    if (cellName) {
        const auto cell = Digits(name.substr(1), 10, 255);
        // The sum is checked too: M250+5 gives 255 and passes, M2-3 gives -1 and fails.
        if (!cell || !offsetRead || *cell + offset < 0 || *cell + offset > 255) {
            problem = "ячейки «" + place.text + "» нет: номера ячеек от M0 до M255";
            return std::nullopt;
        }
        place.kind = TaskPlace::Kind::kCell;
        place.cell = static_cast<int>(*cell) + offset;
        return place;
    }
    bool nameRead = !name.empty() && IsNameStart(name[0]);
    for (char c : name) nameRead = nameRead && (IsNameStart(c) || IsDigit(c) || c == '.');
    if (!nameRead || !offsetRead) {
        problem = "«" + place.text +
                  "» — не регистр, не флаг, не ячейка и не метка: пишите R1, C, M48, ARRAY или ARRAY+2";
        return std::nullopt;
    }
    place.kind = TaskPlace::Kind::kLabel;
    place.label = std::string(name);
    // The offset alone can't be range-checked here; PlaceCell does that after adding the label's
    // cell.
    place.cell = offset;
    return place;
}

std::optional<std::int32_t> TaskValue(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    // The sign is already gone, so -017 is octal and gives -15; a single 0 stays decimal, and 08
    // is refused.
    const bool octal = text.size() > 1 && text[0] == '0';
    const auto value = Digits(octal ? text.substr(1) : text, octal ? 8 : 10, 65535);
    if (!value || (negative && *value > 32768)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

std::string ValueProblem(const TaskPlace& place, std::int32_t value) {
    if (place.kind == TaskPlace::Kind::kFlag)
        return value == 0 || value == 1 ? "" : "флаг бывает только 0 или 1";
    if (place.kind == TaskPlace::Kind::kRegister) {
        // A 16-bit register takes a signed number or a bit pattern; a narrower one its unsigned values.
        const RegisterInfo& r = kRegisters[static_cast<std::size_t>(place.index)];
        // The width gives the limit: 8 bits allow 255, the 3 bits of RP allow 7.
        const std::int32_t largest = (std::int32_t{1} << r.bits) - 1;
        if (r.bits < 16 && (value < 0 || value > largest))
            return std::string(r.text) + " бывает от 0 до " + std::to_string(largest);
    }
    return "";
}

// The first match wins. The pointer leads into labels, so it holds only while that vector lives
// unchanged.
const ProgramLabel* FindLabel(const std::vector<ProgramLabel>& labels, std::string_view name) {
    for (const ProgramLabel& label : labels)
        if (SameName(label.name, name)) return &label;
    return nullptr;
}

std::optional<std::uint8_t> PlaceCell(const TaskPlace& place, const std::vector<ProgramLabel>& labels,
                                      std::string& problem) {
    // The cast loses nothing, since ParseTaskPlace admits only sums from 0 to 255.
    if (place.kind == TaskPlace::Kind::kCell) return static_cast<std::uint8_t>(place.cell);
    if (place.kind != TaskPlace::Kind::kLabel) {
        problem = "«" + place.text + "» — не ячейка";
        return std::nullopt;
    }
    const ProgramLabel* label = FindLabel(labels, place.label);
    if (label == nullptr) {
        problem = labels.empty()
                      ? "метка «" + place.label +
                            "» неизвестна: у программы нет меток (нужен её исходный текст .vasm или "
                            "файл меток .vdbg рядом с тестовым файлом)"
                      : "в программе нет метки «" + place.label + "»";
        return std::nullopt;
    }
    const int cell = label->cell + place.cell;
    if (cell < 0 || cell > 255) {
        problem = "«" + place.text + "» — ячейка " + std::to_string(cell) + ", а ячейки бывают от 0 до 255";
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(cell);
}

// Needs a register or flag: a cell or label keeps index 0, which would read as RA.
std::int32_t PlaceValue(const TaskPlace& place, const MachineState& state) {
    if (place.kind == TaskPlace::Kind::kFlag)
        return (state.RP & kFlags[static_cast<std::size_t>(place.index)].bit) != 0;
    return RegisterValue(RegistersOf(state), static_cast<RegisterName>(place.index));
}

void SetPlace(const TaskPlace& place, MachineState& state, std::int32_t value) {
    if (place.kind == TaskPlace::Kind::kFlag) {
        const std::uint8_t bit = kFlags[static_cast<std::size_t>(place.index)].bit;
        // Only this flag's bit changes, and any nonzero value sets it.
        state.RP = static_cast<std::uint8_t>(value != 0 ? state.RP | bit : state.RP & ~bit);
        return;
    }
    // The value has been checked against the register's width.
    ApplyEdit(state,
              HandEdit::Register(static_cast<RegisterName>(place.index), static_cast<std::uint16_t>(value)));
}

bool SameValue(std::int32_t expected, std::int32_t actual) {
    // The mask drops the sign extension: -32768 and 32768 share the low bits 0x8000, so they
    // match.
    return ((expected ^ actual) & 0xFFFF) == 0;
}

}  // namespace vorn
