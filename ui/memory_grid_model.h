#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <bitset>

#include "core/machine/machine_state.h"

namespace vorn {

// The texts of the memory grid: one row a cell, the address in column 0 and
// the word's fields and numbers in columns 1 to 8. The text layer makes every
// text; the model only keeps them for the view. Read-only. Rows whose words
// the last command changed carry the change mark as their background.
class MemoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 9;

    explicit MemoryGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Column 0: the address label of every row.
    void WriteAddressColumn();
    // Columns 1 to 8 of every row, rewritten from the words of memory.
    void WriteWordColumns(const MemoryArray& memory);
    // The rows to mark as changed; the others lose their mark.
    void MarkChangedRows(const std::bitset<kMemoryCells>& rows);

private:
    std::bitset<kMemoryCells> changed_;
    std::array<std::array<QString, kColumns>, kMemoryCells> texts_;
    std::array<std::uint16_t, kMemoryCells> words_{};
    bool wordsWritten_ = false;  // the tooltips wait for the first refresh, as the texts do
};

}  // namespace vorn
