#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/machine/machine_state.h"

namespace vorn {

// The eight registers, in the order in which the memory window lists them
// and every dump, trace and change mark follows.
enum class RegisterName : std::uint8_t { kRA, kPC, kSAK, kRS, kRK, kR1, kR2, kRP };
inline constexpr int kRegisterCount = 8;

struct RegisterInfo {
    RegisterName name;
    std::string_view text;
    unsigned bits;  // its width: 8, 16, or the three flags of RP
    bool isSigned;  // R1 and R2 hold signed words; the others are unsigned
};

inline constexpr std::array<RegisterInfo, kRegisterCount> kRegisters{{
    {RegisterName::kRA, "RA", 8, false},
    {RegisterName::kPC, "PC", 8, false},
    {RegisterName::kSAK, "SAK", 8, false},
    {RegisterName::kRS, "RS", 16, false},
    {RegisterName::kRK, "RK", 16, false},
    {RegisterName::kR1, "R1", 16, true},
    {RegisterName::kR2, "R2", 16, true},
    {RegisterName::kRP, "RP", 3, false},
}};

constexpr bool RegistersFollowNames() {
    for (int i = 0; i < kRegisterCount; ++i)
        if (static_cast<int>(kRegisters[i].name) != i) return false;
    return true;
}
static_assert(RegistersFollowNames(), "the table of registers stands in the order of RegisterName");

constexpr const RegisterInfo& Describe(RegisterName name) {
    return kRegisters[static_cast<std::size_t>(name)];
}

// The register that an instruction's register bit selects.
constexpr const RegisterInfo& SelectedRegister(unsigned registerBit) {
    return Describe(registerBit != 0 ? RegisterName::kR2 : RegisterName::kR1);
}

// The three flags of RP, in the order the flags line and the dumps give them.
struct FlagInfo {
    std::string_view text;
    std::uint8_t bit;
};
inline constexpr std::array<FlagInfo, 3> kFlags{{{"C", kFlagC}, {"Z", kFlagZ}, {"S", kFlagS}}};

// The eight registers, as one value.
struct RegisterValues {
    std::uint8_t RA = 0, SAK = 0;
    std::uint16_t RS = 0, RK = 0;
    Word R1 = 0, R2 = 0;
    std::uint8_t PC = 0, RP = 0;
    bool operator==(const RegisterValues&) const = default;
};

// The value of one register: unsigned, except R1 and R2, which are signed.
constexpr std::int32_t RegisterValue(const RegisterValues& r, RegisterName name) {
    switch (name) {
        case RegisterName::kRA:
            return r.RA;
        case RegisterName::kPC:
            return r.PC;
        case RegisterName::kSAK:
            return r.SAK;
        case RegisterName::kRS:
            return r.RS;
        case RegisterName::kRK:
            return r.RK;
        case RegisterName::kR1:
            return r.R1;
        case RegisterName::kR2:
            return r.R2;
        case RegisterName::kRP:
            break;
    }
    return r.RP;
}

constexpr RegisterValues RegistersOf(const MachineState& s) {
    return {s.RA, s.SAK, s.RS, s.RK, s.R[0], s.R[1], s.PC, s.RP};
}

}  // namespace vorn
