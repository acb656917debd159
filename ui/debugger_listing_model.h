#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/emulator/emulator.h"
#include "core/text/instruction_text.h"

namespace vorn {

// The program listing of the debugger: one row a cell, with a mark column
// (the breakpoint, the watchpoint and the cell SAK addresses), the address,
// the word in octal and its instruction text. Rows whose words the last
// command changed carry the change mark. The word and the instruction
// columns take a new word (a 16-bit pattern in the edit role), which only
// wordEdited tells: the listing shows the machine as of its last Show. A
// refresh repaints only the rows that differ, and of a row whose marks alone
// differ only its mark.
class DebuggerListingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kMarkColumn, kAddressColumn, kWordColumn, kInstructionColumn, kColumns };

    explicit DebuggerListingModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes the words, SAK, the breakpoints and watchpoints, and the cells to mark.
    void Show(const Emulator& emulator, const std::bitset<kMemoryCells>& changed);

    // The source lines of a program's words: while a cell holds the word its
    // line put there, the instruction column shows that line. None: the
    // instruction texts alone.
    struct SourceLine {
        std::uint16_t word = 0;
        QString text;
    };
    using SourceLines = std::array<std::optional<SourceLine>, kMemoryCells>;
    void UseSourceLines(const SourceLines& lines);
    // The names of the program's cells, when its labels are known: the
    // instruction texts name the cells their operands reach by them.
    void UseNames(std::optional<CellNames> names);

signals:
    void wordEdited(std::uint8_t cell, std::uint16_t word);

private:
    struct Row {
        QString wordText;
        QString instructionText;
    };
    void WriteWord(std::size_t cell, std::uint16_t word);
    void WriteWords(const MachineState& state, std::bitset<kMemoryCells>& repaint);
    QString MarkText(std::size_t cell) const;
    const QString& InstructionColumn(std::size_t cell) const;

    // The words apart from their texts: a Step compares them all, and so
    // reads 512 bytes instead of every row.
    std::array<std::uint16_t, kMemoryCells> words_{};
    std::array<Row, kMemoryCells> rows_;
    std::array<QString, kMemoryCells> addressTexts_;
    SourceLines sourceLines_;
    std::bitset<kMemoryCells> breakpoints_;
    std::bitset<kMemoryCells> watchpoints_;
    std::bitset<kMemoryCells> changed_;
    std::uint8_t sak_ = 0;
    BaseCells bases_{};  // the low bytes of cells 0 to 7 that the instruction texts read
    std::optional<CellNames> names_;
};

// The last instructions executed, newest first, in a fixed number of rows:
// address, word in octal, instruction text; rows beyond the history are empty.
// A Step moves the rows down by one: the model says so, for a view to move
// their pixels, and names as changed only the new row and the rows that
// still differ.
class RecentInstructionsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRows = 8;
    enum Column { kAddressColumn, kWordColumn, kInstructionColumn, kColumns };

    explicit RecentInstructionsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The instructions, their texts as they read with cells 0 to 7 holding
    // bases.
    void Show(const std::vector<ExecutedInstruction>& newestFirst, const BaseCells& bases);
    // The names of the program's cells, when its labels are known: the
    // instruction texts name the cells their operands reach by them, as the
    // listing's do.
    void UseNames(std::optional<CellNames> names);

signals:
    // The rows shown before now stand rows further down (the last ones gone);
    // dataChanged follows for the rows that show something else still.
    void rowsMovedDown(int rows);

private:
    using Texts = std::array<std::array<QString, kColumns>, kRows>;
    QString InstructionColumn(std::uint16_t word) const;

    Texts texts_;
    std::vector<ExecutedInstruction> shown_;
    BaseCells bases_{};
    std::optional<CellNames> names_;
};

// The instruction text of a word, as the listing shows it while cell 0 holds
// cellZero.
QString InstructionColumnText(std::uint16_t word, std::uint8_t cellZero);

}  // namespace vorn
