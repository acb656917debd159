#include "core/asm/base_choice.h"

#include <algorithm>

namespace vorn {
namespace {

unsigned Distance(std::uint8_t from, std::uint8_t to) {
    return static_cast<std::uint8_t>(to - from);
}

}  // namespace

std::optional<BaseChoice> ChooseBase(const BaseValues& bases, std::uint8_t address) {
    std::optional<BaseChoice> best;
    for (unsigned cell = 0; cell < kBaseCellCount; ++cell) {
        if (!bases[cell]) continue;
        const unsigned d = Distance(*bases[cell], address);
        if (d > kLargestDisplacement) continue;
        if (cell == 0) return BaseChoice{0, d};
        if (!best || d < best->displacement) best = BaseChoice{cell, d};
    }
    return best;
}

std::optional<unsigned> NearestBase(const BaseValues& bases, std::uint8_t address) {
    std::optional<unsigned> nearest;
    unsigned nearestDistance = 0;
    for (unsigned cell = 0; cell < kBaseCellCount; ++cell) {
        if (!bases[cell]) continue;
        const unsigned d = std::min(Distance(*bases[cell], address), Distance(address, *bases[cell]));
        if (!nearest || d < nearestDistance) {
            nearest = cell;
            nearestDistance = d;
        }
    }
    return nearest;
}

}  // namespace vorn
