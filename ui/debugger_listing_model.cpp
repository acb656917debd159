/*
 * Feeds two tables of the debugger: the listing of memory cells with their marks, and the list of
 * recently executed instructions. Both keep ready-made texts, so data mostly looks them up, and
 * both are refreshed by a Show that compares the new state with the kept one and announces just
 * the rows that differ. The texts depend on the words, the base cells and the optional names, so a
 * change of any of these rewrites them before the views are told.
 */
#include "ui/debugger_listing_model.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <utility>

#include "core/text/debugging_text.h"
#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"
#include "ui/change_mark.h"
#include "ui/core_text.h"

namespace vorn {
namespace {

// The marks of the listing: a red disc at a breakpoint, a diamond at a
// watched cell, an arrow at SAK.
const QString kBreakpointMark = QStringLiteral("\u25CF");
const QString kWatchMark = QStringLiteral("\u25C6");
const QString kSakMark = QStringLiteral("\u25B6");
const QColor kBreakpointColour(0xC0, 0x10, 0x10);

// The marks' red under the program's palette: a lighter one on a dark base.
QColor BreakpointColour() {
    // Lightness runs from 0 to 255, so a base in the lower half counts as dark.
    const bool dark = QGuiApplication::palette().color(QPalette::Base).lightness() < 128;
    return dark ? QColor(0xFF, 0x6B, 0x6B) : kBreakpointColour;
}

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString InstructionColumnText(std::uint16_t word, std::uint8_t cellZero) {
    return Latin1(InstructionText(word, cellZero));
}

// Gives each row its texts before the first Show, which then has words to compare with.
DebuggerListingModel::DebuggerListingModel(QObject* parent) : QAbstractTableModel(parent) {
    for (std::size_t cell = 0; cell < rows_.size(); ++cell) {
        addressTexts_[cell] = Latin1(AddressLabel(static_cast<std::uint8_t>(cell)));
        WriteWord(cell, 0);  // cell 0 holds 0 too
    }
}

// A table's cells have no children, so a valid parent has no rows.
int DebuggerListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kMemoryCells;
}

int DebuggerListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant DebuggerListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto cell = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kMarkColumn:
                    return MarkText(cell);
                case kAddressColumn:
                    return addressTexts_[cell];
                case kWordColumn:
                    return rows_[cell].wordText;
                default:
                    return InstructionColumn(cell);
            }
        case Qt::ForegroundRole:
            // A changed row lies on the light change mark under any palette, so its marks take the
            // dark red even where the base is dark.
            if (index.column() == kMarkColumn && (breakpoints_.test(cell) || watchpoints_.test(cell)))
                return QBrush(changed_.test(cell) ? kBreakpointColour : BreakpointColour());
            if (changed_.test(cell)) return QBrush(Qt::black);  // dark text on the mark under any palette
            return {};
        case Qt::EditRole:
            // The editor opens with a leading 0 that the column itself does not show.
            if (index.column() == kWordColumn) return QStringLiteral("0") + rows_[cell].wordText;
            // The editor gets the text made from the word, even where the column shows a source
            // line.
            if (index.column() == kInstructionColumn) return rows_[cell].instructionText;
            return {};
        case Qt::BackgroundRole:
            if (changed_.test(cell)) return QBrush(ChangeMarkColour());
            return {};
        default:
            return {};
    }
}

// The word and the instruction are edited in place; the new word goes to
// whoever owns the machine, which shows it at the next refresh.
Qt::ItemFlags DebuggerListingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const bool editable = index.column() == kWordColumn || index.column() == kInstructionColumn;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

// Stores nothing and announces nothing: the word only goes out with the signal. The value has to
// be a number already, since toUInt reads a string as decimal, and the cast keeps its low 16 bits.
bool DebuggerListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    emit wordEdited(static_cast<std::uint8_t>(index.row()), static_cast<std::uint16_t>(value.toUInt()));
    return true;
}

QVariant DebuggerListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const std::array<QString, kColumns> titles{QString(), CoreText(kListingAddressTitle),
                                                      CoreText(kListingWordTitle),
                                                      CoreText(kListingInstructionTitle)};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return titles[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

const QString& DebuggerListingModel::InstructionColumn(std::size_t cell) const {
    const auto& line = sourceLines_[cell];
    // A source line stands only while the cell still holds the word it was given for; once the
    // word differs, the text made from the word shows instead.
    return line && line->word == words_[cell] ? line->text : rows_[cell].instructionText;
}

void DebuggerListingModel::UseNames(std::optional<CellNames> names) {
    names_ = std::move(names);
    for (std::size_t cell = 0; cell < rows_.size(); ++cell) WriteWord(cell, words_[cell]);
    emit dataChanged(index(0, kInstructionColumn), index(kMemoryCells - 1, kInstructionColumn));
}

void DebuggerListingModel::UseSourceLines(const SourceLines& lines) {
    sourceLines_ = lines;
    emit dataChanged(index(0, kInstructionColumn), index(kMemoryCells - 1, kInstructionColumn));
}

// One cell can bear all three marks, in this fixed order.
QString DebuggerListingModel::MarkText(std::size_t cell) const {
    QString mark;
    if (breakpoints_.test(cell)) mark += kBreakpointMark;
    if (watchpoints_.test(cell)) mark += kWatchMark;
    if (cell == sak_) mark += kSakMark;
    return mark;
}

// Keeps the word and both its texts in step. It reads bases_ and names_, so these are set first,
// and it emits nothing: the callers announce the rows.
void DebuggerListingModel::WriteWord(std::size_t cell, std::uint16_t word) {
    words_[cell] = word;
    Row& row = rows_[cell];
    row.wordText = Latin1(OctalWord(word));
    row.instructionText = names_ ? Latin1(LabelledInstructionText(word, bases_, *names_))
                                 : InstructionColumnText(word, bases_[0]);
}

// A row whose word or change mark is new repaints whole; one whose
// breakpoint, watchpoint or SAK mark alone came or went repaints its mark.
void DebuggerListingModel::Show(const Emulator& emulator, const std::bitset<kMemoryCells>& changed) {
    const MachineState& state = emulator.State();
    // The exclusive or picks the rows whose change mark came or went; WriteWords adds those with
    // new texts.
    std::bitset<kMemoryCells> rows = changed_ ^ changed;
    WriteWords(state, rows);
    std::bitset<kMemoryCells> marks =
        (breakpoints_ ^ emulator.Breakpoints()) | (watchpoints_ ^ emulator.Watchpoints());
    // Both the row the arrow leaves and the one it reaches need painting: from 5 to 6, rows 5 and
    // 6.
    if (state.SAK != sak_) {
        marks.set(sak_);
        marks.set(state.SAK);
    }
    // A row that repaints whole covers its mark column, so it is not announced twice.
    marks &= ~rows;
    // The new state is stored before any signal, because views may ask data for it while they
    // handle dataChanged.
    breakpoints_ = emulator.Breakpoints();
    watchpoints_ = emulator.Watchpoints();
    changed_ = changed;
    sak_ = state.SAK;
    // Neighbouring rows share one signal: rows 3, 4 and 9 give 3 to 4 and 9 to 9.
    ForEachRowRun(
        rows, [this](int first, int last) { emit dataChanged(index(first, 0), index(last, kColumns - 1)); });
    ForEachRowRun(marks, [this](int first, int last) {
        emit dataChanged(index(first, kMarkColumn), index(last, kMarkColumn));
    });
}

// The rows whose words changed; all of them when cell 0 did, since every
// operand without a base cell reads through it.
void DebuggerListingModel::WriteWords(const MachineState& state, std::bitset<kMemoryCells>& repaint) {
    BaseCells bases = BaseCellsOf(state);
    if (!names_) bases = {bases[0]};  // without names only cell 0 changes the texts
    // Compared before bases_ is overwritten, and bases_ is stored before the loop because
    // WriteWord makes the texts from it.
    const bool all = bases != bases_;
    bases_ = bases;
    for (std::size_t cell = 0; cell < rows_.size(); ++cell) {
        const std::uint16_t word = Pattern(state.Memory[cell]);
        if (all || word != words_[cell]) {
            WriteWord(cell, word);
            repaint.set(cell);
        }
    }
}

RecentInstructionsModel::RecentInstructionsModel(QObject* parent) : QAbstractTableModel(parent) {}

int RecentInstructionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRows;
}

int RecentInstructionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant RecentInstructionsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return texts_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

// The rows can be neither selected nor edited.
Qt::ItemFlags RecentInstructionsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

namespace {

using RecentRows = std::bitset<RecentInstructionsModel::kRows>;

// The rows that show something new when the rows of before move down by shift.
template <class Texts>
RecentRows RowsToPaint(const Texts& before, const Texts& after, std::size_t shift) {
    RecentRows paint;
    for (std::size_t row = 0; row < after.size(); ++row) {
        // The top rows, as many as the shift, are new by definition; the others are compared with
        // the row that moves into their place. With A, B, C before and D, A, B after, a shift of 1
        // leaves only row 0 to paint.
        paint[row] = row < shift || after[row] != before[row - shift];
    }
    return paint;
}

}  // namespace

void RecentInstructionsModel::UseNames(std::optional<CellNames> names) {
    names_ = std::move(names);
    // Shows the same history again over the same bases, so the texts are made anew with the new
    // names and only rows that differ repaint.
    Show(std::vector<ExecutedInstruction>(shown_), bases_);
}

QString RecentInstructionsModel::InstructionColumn(std::uint16_t word) const {
    return names_ ? Latin1(LabelledInstructionText(word, bases_, *names_))
                  : InstructionColumnText(word, bases_[0]);
}

void RecentInstructionsModel::Show(const std::vector<ExecutedInstruction>& newestFirst,
                                   const BaseCells& bases) {
    // Kept so that UseNames can make the texts again later.
    shown_ = newestFirst;
    bases_ = bases;
    Texts texts;
    // A history shorter than the table leaves the remaining rows empty.
    for (std::size_t row = 0; row < texts.size() && row < newestFirst.size(); ++row) {
        const ExecutedInstruction& done = newestFirst[row];
        texts[row][kAddressColumn] = Latin1(AddressLabel(done.address));
        texts[row][kWordColumn] = Latin1(OctalWord(done.word));
        texts[row][kInstructionColumn] = InstructionColumn(done.word);
    }
    // The move that leaves the fewest rows to paint, the shortest of those.
    std::size_t shift = 0;
    RecentRows paint = RowsToPaint(texts_, texts, 0);
    // A move by some number of rows paints at least that many, so the search ends once the best
    // count is no larger. If a shift of 1 leaves one row, 2 is not tried; if nothing changed, the
    // loop does not start.
    for (std::size_t by = 1; by < texts.size() && paint.count() > by; ++by) {
        const RecentRows moved = RowsToPaint(texts_, texts, by);
        // Strictly fewer, so that of equal moves the shortest stays.
        if (moved.count() < paint.count()) {
            shift = by;
            paint = moved;
        }
    }
    texts_ = std::move(texts);
    // The move is told before the repaints, since the rows in paint are counted as they stand
    // after it.
    if (shift > 0) emit rowsMovedDown(static_cast<int>(shift));
    ForEachRowRun(paint, [this](int first, int last) {
        emit dataChanged(index(first, 0), index(last, kColumns - 1), {Qt::DisplayRole});
    });
}

}  // namespace vorn
