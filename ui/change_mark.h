#pragma once

#include <QColor>

#include <bitset>
#include <cstddef>

namespace vorn {

// The one colour that marks what the last command changed: behind the rows
// and register lines of the memory window and the rows of the debugger's
// listing. A light amber, clear of the grid's grey and of the blue of the
// selected row; on the selected row it colours the texts instead.
inline QColor ChangeMarkColour() {
    return QColor(0xFF, 0xD8, 0x60);
}

// Hands each run of neighbouring rows of the set to repaint(first, last):
// most commands change a row or two, and a view repaints just the rows that a
// model names, or all it shows for a range of many.
template <std::size_t N, typename Repaint>
void ForEachRowRun(const std::bitset<N>& rows, Repaint repaint) {
    for (std::size_t first = 0; first < N; ++first) {
        if (!rows.test(first)) continue;
        std::size_t last = first;
        while (last + 1 < N && rows.test(last + 1)) ++last;
        repaint(static_cast<int>(first), static_cast<int>(last));
        first = last;
    }
}

}  // namespace vorn
