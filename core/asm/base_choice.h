#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/machine/instruction_word.h"

namespace vorn {

inline constexpr unsigned kBaseCellCount = kLargestCellField + 1;  // cell 0 and the base cells 1 to 7

// The low bytes that cells 0 to 7 hold as a program is loaded, for those that
// the address form may use: cell 0 (unless its word is not known) and the
// cells the program declares.
using BaseValues = std::array<std::optional<std::uint8_t>, kBaseCellCount>;

// The fields of an operand: the machine reaches M[B] + M[X] + D, modulo 256.
struct FieldChoice {
    unsigned base = 0;          // B
    unsigned index = 0;         // X
    unsigned displacement = 0;  // D

    bool operator==(const FieldChoice&) const = default;
};

// How an operand names its cell: a plain address, which the fields must
// reach whatever X they take, or an address indexed by cell `index`, whose
// run-time value the machine adds: there M[B] + D must be the address.
struct OperandAim {
    std::uint8_t address = 0;
    std::optional<unsigned> index;  // empty for a plain address
};

// The fields that reach the aim. A plain address takes X = 0 when it can (the
// machine then adds M[0] too): B = 0 when that reaches, else the base with
// the smallest displacement, the lower cell on a tie; only then a pair of
// base and index cells, the smallest displacement first. Empty when nothing
// reaches.
std::optional<FieldChoice> ChooseFields(const BaseValues& cells, const OperandAim& aim);

// The fields whose known part (M[B], or M[B] + M[X] for a plain address)
// lies nearest below the aim's address, modulo 256, with the displacement
// that would be needed (more than kLargestDisplacement when ChooseFields
// found nothing): with X = 0 (or the given index) while M[0] is known, else
// among the pairs. Empty when no cell that the aim may use is known.
std::optional<FieldChoice> NearestBelow(const BaseValues& cells, const OperandAim& aim);

}  // namespace vorn
