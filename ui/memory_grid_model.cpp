/*
 * Keeps the grid's texts and words so that a refresh rewrites and repaints only what differs.
 * WriteWordColumns compares memory with the kept words, renews the texts of differing rows and
 * announces them in runs; MarkChangedRows does the same for the marks. The view then reads the
 * kept state through data. Tooltips alone are made on request.
 */
#include "ui/memory_grid_model.h"

#include <QBrush>

#include <cstddef>
#include <cstdint>

#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"
#include "ui/change_mark.h"

namespace vorn {
namespace {

// The text layer's texts are ASCII. Assigning into the kept string reuses its
// storage where it can.
void Assign(QString& kept, const std::string& text) {
    kept = QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

MemoryGridModel::MemoryGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int MemoryGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : kMemoryCells;
}

int MemoryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant MemoryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) {
        return texts_[row][static_cast<std::size_t>(index.column())];
    }
    if (role == Qt::BackgroundRole && changed_.test(row)) {
        return QBrush(ChangeMarkColour());
    }
    if (role == Qt::ToolTipRole && wordsWritten_) {
        // Every column of a row shows the instruction text of its word.
        return QString::fromStdString(InstructionText(words_[row], static_cast<std::uint8_t>(words_[0])));
    }
    return {};
}

Qt::ItemFlags MemoryGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void MemoryGridModel::WriteAddressColumn() {
    for (int row = 0; row < kMemoryCells; ++row) {
        Assign(texts_[static_cast<std::size_t>(row)][0], AddressLabel(static_cast<std::uint8_t>(row)));
    }
    emit dataChanged(index(0, 0), index(kMemoryCells - 1, 0), {Qt::DisplayRole});
}

// Every row is written; only the rows whose words differ from the texts
// kept get new texts, and only they are repainted.
void MemoryGridModel::WriteWordColumns(const MemoryArray& memory) {
    std::bitset<kMemoryCells> rewritten;
    for (std::size_t row = 0; row < memory.size(); ++row) {
        // The words start as zeros while the texts start empty. Without the flag, a zero cell
        // would count as unchanged at the first refresh and stay blank.
        if (wordsWritten_ && words_[row] == Pattern(memory[row])) continue;
        words_[row] = Pattern(memory[row]);
        const MemoryRow words = MemoryRowTexts(memory[row]);
        for (std::size_t column = 0; column < words.size(); ++column) {
            Assign(texts_[row][column + 1], words[column]);
        }
        rewritten.set(row);
    }
    wordsWritten_ = true;
    ForEachRowRun(rewritten, [this](int first, int last) {
        emit dataChanged(index(first, 1), index(last, kColumns - 1), {Qt::DisplayRole});
    });
}

void MemoryGridModel::MarkChangedRows(const std::bitset<kMemoryCells>& rows) {
    // Only rows whose mark appears or goes are announced: with rows 3 and 4 marked before and 4
    // and 5 now, the exclusive or leaves 3 and 5.
    const std::bitset<kMemoryCells> flipped = changed_ ^ rows;
    changed_ = rows;
    ForEachRowRun(flipped, [this](int first, int last) {
        emit dataChanged(index(first, 0), index(last, kColumns - 1), {Qt::BackgroundRole});
    });
}

}  // namespace vorn
