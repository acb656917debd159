#pragma once

#include <QColor>

#include <bitset>
#include <cstddef>
#include <optional>

namespace vorn {

// The one colour that marks what the last command changed: behind the rows
// and register lines of the memory window and the rows of the debugger's
// listing. A light amber, clear of the grid's grey and of the blue of the
// selected row; on the selected row it colours the texts instead.
inline QColor ChangeMarkColour() {
    return QColor(0xFF, 0xD8, 0x60);
}

// The rows from the first to the last whose mark differs between two sets:
// most commands change a row or two, and only those rows need repainting.
struct RowSpan {
    int first = 0;
    int last = 0;
};
template <std::size_t N>
std::optional<RowSpan> FlippedRows(const std::bitset<N>& before, const std::bitset<N>& after) {
    const std::bitset<N> flipped = before ^ after;
    if (flipped.none()) {
        return std::nullopt;
    }
    std::size_t first = 0;
    while (!flipped.test(first)) ++first;
    std::size_t last = N - 1;
    while (!flipped.test(last)) --last;
    return RowSpan{static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace vorn
