#include "core/task/task_place.h"

#include <array>

#include "core/asm/source_lexer.h"
#include "core/emulator/emulator.h"

namespace vorn {
namespace {

constexpr std::array<std::string_view, kRegisterCount> kRegisterNames = {"RA", "PC", "SAK", "RS",
                                                                         "RK", "R1", "R2",  "RP"};
constexpr std::array<std::string_view, 3> kFlagNames = {"C", "Z", "S"};
constexpr std::array<std::uint8_t, 3> kFlagBits = {kFlagC, kFlagZ, kFlagS};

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
    for (std::size_t i = 0; i < kRegisterNames.size(); ++i)
        if (SameName(text, kRegisterNames[i])) {
            place.kind = TaskPlace::Kind::kRegister;
            place.index = static_cast<int>(i);
            return place;
        }
    for (std::size_t i = 0; i < kFlagNames.size(); ++i)
        if (SameName(text, kFlagNames[i])) {
            place.kind = TaskPlace::Kind::kFlag;
            place.index = static_cast<int>(i);
            return place;
        }
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && text[nameEnd] != '+' && text[nameEnd] != '-') ++nameEnd;
    const std::string_view name = text.substr(0, nameEnd);
    int offset = 0;
    const bool offsetRead = Offset(text.substr(nameEnd), offset);
    const bool cellName = name.size() > 1 && (name[0] == 'M' || name[0] == 'm') && IsDigit(name[1]);
    if (cellName) {
        const auto cell = Digits(name.substr(1), 10, 255);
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
    place.cell = offset;
    return place;
}

std::optional<std::int32_t> TaskValue(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const bool octal = text.size() > 1 && text[0] == '0';
    const auto value = Digits(octal ? text.substr(1) : text, octal ? 8 : 10, 65535);
    if (!value || (negative && *value > 32768)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

std::string ValueProblem(const TaskPlace& place, std::int32_t value) {
    if (place.kind == TaskPlace::Kind::kFlag)
        return value == 0 || value == 1 ? "" : "флаг бывает только 0 или 1";
    if (place.kind == TaskPlace::Kind::kRegister) {
        const auto name = static_cast<RegisterName>(place.index);
        if (name == RegisterName::kRP && (value < 0 || value > 7)) return "RP бывает от 0 до 7";
        if ((name == RegisterName::kRA || name == RegisterName::kPC || name == RegisterName::kSAK) &&
            (value < 0 || value > 255))
            return std::string(kRegisterNames[static_cast<std::size_t>(place.index)]) + " бывает от 0 до 255";
    }
    return "";
}

const ProgramLabel* FindLabel(const std::vector<ProgramLabel>& labels, std::string_view name) {
    for (const ProgramLabel& label : labels)
        if (SameName(label.name, name)) return &label;
    return nullptr;
}

std::optional<std::uint8_t> PlaceCell(const TaskPlace& place, const std::vector<ProgramLabel>& labels,
                                      std::string& problem) {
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

std::int32_t PlaceValue(const TaskPlace& place, const MachineState& state) {
    if (place.kind == TaskPlace::Kind::kFlag)
        return (state.RP & kFlagBits[static_cast<std::size_t>(place.index)]) != 0;
    return RegisterValue(RegistersOf(state), static_cast<RegisterName>(place.index));
}

void SetPlace(const TaskPlace& place, MachineState& state, std::int32_t value) {
    if (place.kind == TaskPlace::Kind::kFlag) {
        const std::uint8_t bit = kFlagBits[static_cast<std::size_t>(place.index)];
        state.RP = static_cast<std::uint8_t>(value != 0 ? state.RP | bit : state.RP & ~bit);
        return;
    }
    const auto byte = static_cast<std::uint8_t>(value);
    const auto word = static_cast<std::uint16_t>(value);
    switch (static_cast<RegisterName>(place.index)) {
        case RegisterName::kRA:
            state.RA = byte;
            break;
        case RegisterName::kPC:
            state.PC = byte;
            break;
        case RegisterName::kSAK:
            state.SAK = byte;
            break;
        case RegisterName::kRS:
            state.RS = word;
            break;
        case RegisterName::kRK:
            state.RK = word;
            break;
        case RegisterName::kR1:
            state.R[0] = static_cast<Word>(word);
            break;
        case RegisterName::kR2:
            state.R[1] = static_cast<Word>(word);
            break;
        case RegisterName::kRP:
            state.RP = byte;
            break;
    }
}

bool SameValue(std::int32_t expected, std::int32_t actual) {
    return ((expected ^ actual) & 0xFFFF) == 0;
}

}  // namespace vorn
