#include "core/asm/base_choice.h"

namespace vorn {
namespace {

unsigned Distance(unsigned from, std::uint8_t to) {
    return static_cast<std::uint8_t>(to - from);
}

// Every choice of fields that an aim may take, in the order of preference
// before the displacement: for an indexed address its B alone; for a plain
// one X = 0 with each B, then each pair with X from 1 on. visit(choice)
// gets the displacement needed from the known part of the address.
template <class Visit>
void ForEachChoice(const BaseValues& cells, const OperandAim& aim, Visit visit) {
    const auto firstX = aim.index ? *aim.index : 0U;
    const auto lastX = aim.index ? *aim.index : kBaseCellCount - 1;
    for (unsigned x = firstX; x <= lastX; ++x) {
        if (!aim.index && !cells[x]) continue;
        const unsigned indexPart = aim.index ? 0U : *cells[x];
        for (unsigned b = 0; b < kBaseCellCount; ++b)
            if (cells[b]) visit(FieldChoice{b, x, Distance(*cells[b] + indexPart, aim.address)});
    }
}

}  // namespace

std::optional<FieldChoice> ChooseFields(const BaseValues& cells, const OperandAim& aim) {
    // Ranked by tier, then displacement; the first visited wins a tie.
    const unsigned firstX = aim.index ? *aim.index : 0U;
    const auto tier = [firstX](const FieldChoice& c) {
        return c.index != firstX ? 2U : c.base != 0 ? 1U : 0U;
    };
    std::optional<FieldChoice> best;
    ForEachChoice(cells, aim, [&](const FieldChoice& choice) {
        if (choice.displacement > kLargestDisplacement) return;
        if (!best || tier(choice) < tier(*best) ||
            (tier(choice) == tier(*best) && choice.displacement < best->displacement))
            best = choice;
    });
    return best;
}

std::optional<FieldChoice> NearestBelow(const BaseValues& cells, const OperandAim& aim) {
    // The usual form first: X = 0 (or the given index); pairs only without it.
    const unsigned firstX = aim.index ? *aim.index : 0U;
    const bool usual = aim.index || cells[0];
    std::optional<FieldChoice> nearest;
    ForEachChoice(cells, aim, [&](const FieldChoice& choice) {
        if (usual && choice.index != firstX) return;
        if (!nearest || choice.displacement < nearest->displacement) nearest = choice;
    });
    return nearest;
}

}  // namespace vorn
