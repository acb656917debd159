#include "ui/workbench/machine_docks.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <map>

#include "core/asm/debug_info.h"
#include "core/asm/source_colouring.h"
#include "core/text/accessible_text.h"
#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"
#include "core/text/workbench_text.h"
#include "ui/cell_exact_table_view.h"
#include "ui/change_mark.h"
#include "ui/core_text.h"
#include "ui/debugger_listing_model.h"
#include "ui/kept_paintings.h"
#include "ui/listing_editing.h"
#include "ui/machine_requests.h"
#include "ui/register_edits.h"
#include "ui/workbench/listing_delegate.h"
#include "ui/workbench/register_lines_view.h"

namespace vorn {

namespace {

QDockWidget* NewDock(QMainWindow* window, const QString& title, const QString& name, QWidget* content,
                     Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(title, window);
    dock->setObjectName(name);
    dock->setAccessibleName(title);
    dock->setWidget(content);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable |
                      QDockWidget::DockWidgetFloatable);
    window->addDockWidget(area, dock);
    return dock;
}

// A named cell as the watch list names it: MAX (41).
QString WatchName(const std::pair<QString, std::uint8_t>& named) {
    return named.first + QStringLiteral(" (%1)").arg(named.second);
}

QString Hex(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

WorkbenchMachineDocks::WorkbenchMachineDocks(QMainWindow* window)
    : QObject(window),
      requests_(new MachineRequests(this)),
      listing_(new DebuggerListingModel(this)),
      listingView_(new CellExactTableView),
      registerEdits_(new RegisterEdits(nullptr, 2)),
      watch_(new QTableWidget(0, 4)) {
    SetUpListing();
    SetUpWatch();
    listingDock_ = NewDock(window, CoreText(kListingDockTitle), QStringLiteral("ListingDock"), listingView_,
                           Qt::RightDockWidgetArea);
    registersDock_ = NewDock(window, CoreText(kRegistersDockTitle), QStringLiteral("RegistersDock"),
                             RegistersPane(), Qt::RightDockWidgetArea);
    watchDock_ = NewDock(window, CoreText(kWatchDockTitle), QStringLiteral("WatchDock"), watch_,
                         Qt::RightDockWidgetArea);
    window->tabifyDockWidget(registersDock_, watchDock_);
    registersDock_->raise();
}

// The listing as the debugger's: F2 or the context menu edits a word in
// place, the context menu offers the cell's watchpoint and the way back to
// its last writer, a double-click toggles the breakpoint.
void WorkbenchMachineDocks::SetUpListing() {
    listingView_->setObjectName(QStringLiteral("WorkbenchListing"));
    listingView_->setAccessibleName(CoreText(kWorkbenchListingName));
    listingView_->setModel(listing_);
    listingView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listingView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listingView_->verticalHeader()->hide();
    listingView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    listingView_->verticalHeader()->setDefaultSectionSize(listingView_->fontMetrics().height() + 4);
    listingView_->horizontalHeader()->setStretchLastSection(true);
    listingView_->setColumnWidth(DebuggerListingModel::kMarkColumn, 30);
    listingView_->setColumnWidth(DebuggerListingModel::kAddressColumn, 70);
    listingView_->setColumnWidth(DebuggerListingModel::kWordColumn, 60);
    listingView_->setShowGrid(false);
    listingView_->setWordWrap(false);
    KeepScrollBarPaintings(*listingView_->verticalScrollBar());
    EditWordsInPlace(*listingView_, new ListingDelegate(CellCheck(state_), listingView_));
    SendListingRequests(*listingView_, *requests_);
    connect(listingView_, &QWidget::customContextMenuRequested, this, &WorkbenchMachineDocks::OfferCellMenu);
}

void WorkbenchMachineDocks::OfferCellMenu(const QPoint& position) {
    const QModelIndex index = listingView_->indexAt(position);
    if (!index.isValid()) return;
    const auto cell = static_cast<std::uint8_t>(index.row());
    listingView_->selectRow(index.row());
    ShowCellMenu(*listingView_, position, cell, watchpoints_.test(cell), *requests_);
}

// The registers: the fields to edit each in place, then their lines as the
// memory window shows them. The lines have a fixed size, so that a new text
// repaints just its line; the fields are no wider than the lines, for a Step
// repaints the fields that change whole. The pane fills its own background,
// so that a field repainted does not repaint the dock's title and frame
// beneath it.
QWidget* WorkbenchMachineDocks::RegistersPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("WorkbenchRegisters"));
    pane->setAutoFillBackground(true);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    // One width for every line, that of the longest a register can show, so
    // that the lines and their change marks stand as one even block.
    registerLines_ = new RegisterLinesView(static_cast<int>(kRegisterCount + 1),
                                           static_cast<int>(LongestRegisterLine()), mono, pane);
    registerLines_->setObjectName(QStringLiteral("WorkbenchRegisterLines"));
    registerLines_->setAccessibleName(CoreText(kWorkbenchRegisterLinesName));
    registerEdits_->setMaximumWidth(registerLines_->width());
    auto* column = new QVBoxLayout(pane);
    column->setSpacing(1);  // the lines stand as one block, as in the memory window
    column->addWidget(registerEdits_, 0, Qt::AlignLeft);
    column->addSpacing(8);
    connect(registerEdits_, &RegisterEdits::registerEdited, requests_, &MachineRequests::registerEdited);
    column->addWidget(registerLines_);
    column->addStretch(1);
    return pane;
}

void WorkbenchMachineDocks::SetUpWatch() {
    watch_->setObjectName(QStringLiteral("WorkbenchWatch"));
    watch_->setAccessibleName(CoreText(kWorkbenchWatchName));
    watch_->setHorizontalHeaderLabels({CoreText(kWatchNameColumn), CoreText(kWatchDecimalColumn),
                                       CoreText(kWatchOctalColumn), CoreText(kWatchHexColumn)});
    watch_->verticalHeader()->hide();
    watch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns fit their contents once a program's names are in
    // (UseProgram): fitting them at every new value would measure the whole
    // list at every command, and no value is wider than its column's title.
    watch_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

std::vector<std::pair<QString, std::uint8_t>> NamedCells(const AssembledProgram& program,
                                                         const QString& source) {
    std::map<std::size_t, std::uint8_t> firstCellOfLine;
    for (std::size_t cell = kMemoryCells; cell-- > 0;)
        if (program.cells[cell]) firstCellOfLine[program.cells[cell]->line] = static_cast<std::uint8_t>(cell);
    std::vector<std::pair<QString, std::uint8_t>> names;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (const auto& [line, cell] : firstCellOfLine) {
        if (line == 0 || line > static_cast<std::size_t>(lines.size())) continue;
        const QByteArray text = lines[static_cast<qsizetype>(line - 1)].toUtf8();
        const std::vector<SourceSpan> parts =
            SourceLineParts(std::string_view(text.constData(), text.size()));
        for (const SourceSpan& part : parts) {
            if (part.part == SourcePart::kPunct) continue;  // the ":" after a label
            if (part.part != SourcePart::kLabel) break;
            names.emplace_back(
                QString::fromUtf8(text.constData() + part.offset, static_cast<qsizetype>(part.length)), cell);
        }
    }
    return names;
}

void WorkbenchMachineDocks::UseProgram(const std::optional<AssembledProgram>& program,
                                       const QString& source) {
    DebuggerListingModel::SourceLines lines;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (program && program->cells[cell])
            lines[cell] = {program->cells[cell]->word, QString::fromStdString(program->cells[cell]->text)};
    listing_->UseSourceLines(lines);
    listing_->UseNames(program && !program->labels.empty()
                           ? std::optional<CellNames>(NamesOfCells(program->labels))
                           : std::nullopt);
    names_.clear();
    watchShown_.clear();
    if (program) names_ = NamedCells(*program, source);
    watch_->setRowCount(static_cast<int>(names_.size()));
    for (int row = 0; row < watch_->rowCount(); ++row)
        watch_->setItem(row, 0, new QTableWidgetItem(WatchName(names_[static_cast<std::size_t>(row)])));
    watch_->resizeColumnsToContents();
}

void WorkbenchMachineDocks::Show(const Emulator& emulator, const StateChanges& changes) {
    state_ = emulator.State();
    watchpoints_ = emulator.Watchpoints();
    listing_->Show(emulator, changes.cells);
    registerEdits_->Show(state_, changes.registers);
    const RegisterTexts lines = RegisterLines(state_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool changed = i < kRegisterCount && changes.registers.test(i);
        registerLines_->ShowLine(static_cast<int>(i), QString::fromStdString(lines[i]), changed);
    }
    FillWatch(emulator, changes);
}

// Only the rows whose value or mark differ from what they show are set: the
// texts of a row and their comparison cost more than the whole refresh.
void WorkbenchMachineDocks::FillWatch(const Emulator& emulator, const StateChanges& changes) {
    watchShown_.resize(names_.size());
    for (std::size_t row = 0; row < names_.size(); ++row) {
        const std::uint8_t cell = names_[row].second;
        const WatchRow shown{emulator.State().Memory[cell], changes.cells.test(cell)};
        if (watchShown_[row] == shown) continue;
        watchShown_[row] = shown;
        ShowWatchRow(static_cast<int>(row), shown);
    }
}

void WorkbenchMachineDocks::ShowWatchRow(int row, const WatchRow& shown) {
    const auto pattern = static_cast<std::uint16_t>(shown.value);
    const std::array<QString, 4> texts{WatchName(names_[static_cast<std::size_t>(row)]),
                                       QString::number(shown.value),
                                       QString::fromStdString(OctalWord(pattern)), Hex(pattern)};
    for (int column = 0; column < 4; ++column) {
        auto* item = watch_->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            watch_->setItem(row, column, item);
        }
        const QString& text = texts[static_cast<std::size_t>(column)];
        if (item->text() != text) item->setText(text);
        const QBrush background = shown.marked ? QBrush(ChangeMarkColour()) : QBrush();
        if (item->background() != background) {
            item->setBackground(background);
            item->setForeground(shown.marked ? QBrush(Qt::black) : QBrush());
        }
    }
}

}  // namespace vorn
