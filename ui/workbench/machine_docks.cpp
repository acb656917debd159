#include "ui/workbench/machine_docks.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QTableView>
#include <QTableWidget>

#include <array>
#include <map>

#include "core/asm/source_colouring.h"
#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"
#include "ui/change_mark.h"

namespace vorn {

// The listing: a mark column (breakpoint, SAK), the address, the word in
// octal, and the source line that put the word there (else its instruction).
class WorkbenchListingModel : public QAbstractTableModel {
public:
    enum Column { kMark, kAddress, kWord, kSource, kColumns };
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kMemoryCells; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const std::array<QString, kColumns> titles{QString(), QStringLiteral("Адрес"),
                                                          QStringLiteral("Слово"), QStringLiteral("Команда")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return titles[section];
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto cell = static_cast<std::size_t>(index.row());
        if (role == Qt::BackgroundRole && changed_.test(cell)) return ChangeMarkColour();
        if (role == Qt::ForegroundRole && changed_.test(cell)) return QColor(Qt::black);
        if (role == Qt::ForegroundRole && index.column() == kMark && breakpoints_.test(cell))
            return QColor(0xC0, 0x10, 0x10);
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
            case kMark:
                return QString(breakpoints_.test(cell) ? QStringLiteral("\u25CF") : QString()) +
                       (cell == sak_ ? QStringLiteral("\u25B6") : QString());
            case kAddress:
                return QString::fromStdString(AddressLabel(static_cast<std::uint8_t>(cell)));
            case kWord:
                return QString::fromStdString(OctalWord(words_[cell]));
            default:
                return SourceText(cell);
        }
    }

    void UseProgram(const std::optional<AssembledProgram>& program) {
        beginResetModel();
        for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
            const auto& placed = program ? program->cells[cell] : std::nullopt;
            source_[cell] = placed ? QString::fromStdString(placed->text) : QString();
            sourceWord_[cell] = placed ? std::optional<std::uint16_t>(placed->word) : std::nullopt;
        }
        endResetModel();
    }

    // Repaints only the rows that look different now.
    void Show(const Emulator& emulator, const std::bitset<kMemoryCells>& changed) {
        const MachineState& state = emulator.State();
        std::bitset<kMemoryCells> rows = changed_ ^ changed;
        rows |= breakpoints_ ^ emulator.Breakpoints();
        rows.set(sak_);
        rows.set(state.SAK);
        for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
            const auto word = static_cast<std::uint16_t>(Pattern(state.Memory[cell]));
            if (word != words_[cell]) rows.set(cell);
            words_[cell] = word;
        }
        sak_ = state.SAK;
        breakpoints_ = emulator.Breakpoints();
        changed_ = changed;
        ForEachRowRun(rows, [this](int first, int last) {
            emit dataChanged(index(first, 0), index(last, kColumns - 1));
        });
    }

private:
    // The source line while the cell holds the word it put there.
    QString SourceText(std::size_t cell) const {
        if (sourceWord_[cell] == words_[cell]) return source_[cell];
        return QString::fromStdString(InstructionText(words_[cell]));
    }

    std::array<std::uint16_t, kMemoryCells> words_{};
    std::array<QString, kMemoryCells> source_;
    std::array<std::optional<std::uint16_t>, kMemoryCells> sourceWord_;
    std::bitset<kMemoryCells> breakpoints_;
    std::bitset<kMemoryCells> changed_;
    std::uint8_t sak_ = 0;
};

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

QString Hex(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

WorkbenchMachineDocks::WorkbenchMachineDocks(QMainWindow* window)
    : QObject(window),
      listing_(new WorkbenchListingModel(this)),
      listingView_(new QTableView),
      registers_(new QListWidget),
      watch_(new QTableWidget(0, 4)) {
    listingView_->setObjectName(QStringLiteral("WorkbenchListing"));
    listingView_->setAccessibleName(QStringLiteral("Листинг: ячейки памяти и строки программы"));
    listingView_->setModel(listing_);
    listingView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listingView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listingView_->verticalHeader()->hide();
    listingView_->verticalHeader()->setDefaultSectionSize(listingView_->fontMetrics().height() + 4);
    listingView_->horizontalHeader()->setStretchLastSection(true);
    listingView_->setColumnWidth(WorkbenchListingModel::kMark, 30);
    listingView_->setColumnWidth(WorkbenchListingModel::kAddress, 70);
    listingView_->setColumnWidth(WorkbenchListingModel::kWord, 60);
    listingView_->setShowGrid(false);
    connect(listingView_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        emit breakpointToggled(static_cast<std::uint8_t>(index.row()));
    });
    registers_->setObjectName(QStringLiteral("WorkbenchRegisters"));
    registers_->setAccessibleName(QStringLiteral("Регистры машины"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    registers_->setFont(mono);
    // Lines of one height: a changed line repaints itself, not the list.
    registers_->setUniformItemSizes(true);
    watch_->setObjectName(QStringLiteral("WorkbenchWatch"));
    watch_->setAccessibleName(QStringLiteral("Именованные ячейки программы и их значения"));
    watch_->setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Десятичное"),
                                       QStringLiteral("Восьмеричное"), QStringLiteral("Шестнадцатеричное")});
    watch_->verticalHeader()->hide();
    watch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    watch_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    listingDock_ = NewDock(window, QStringLiteral("Листинг"), QStringLiteral("ListingDock"), listingView_,
                           Qt::RightDockWidgetArea);
    registersDock_ = NewDock(window, QStringLiteral("Регистры"), QStringLiteral("RegistersDock"), registers_,
                             Qt::RightDockWidgetArea);
    watchDock_ = NewDock(window, QStringLiteral("Наблюдение"), QStringLiteral("WatchDock"), watch_,
                         Qt::RightDockWidgetArea);
    window->tabifyDockWidget(registersDock_, watchDock_);
    registersDock_->raise();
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
    listing_->UseProgram(program);
    names_.clear();
    if (program) names_ = NamedCells(*program, source);
    watch_->setRowCount(static_cast<int>(names_.size()));
}

void WorkbenchMachineDocks::Show(const Emulator& emulator, const StateChanges& changes) {
    listing_->Show(emulator, changes.cells);
    const RegisterTexts lines = RegisterLines(emulator.State());
    if (registers_->count() != static_cast<int>(lines.size())) {
        registers_->clear();
        for (std::size_t i = 0; i < lines.size(); ++i) registers_->addItem(QString());
    }
    // Only the lines that look different: each item set repaints its row.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QListWidgetItem* item = registers_->item(static_cast<int>(i));
        const QString text = QString::fromStdString(lines[i]);
        if (item->text() != text) item->setText(text);
        const bool changed = i < kRegisterCount && changes.registers.test(i);
        const QBrush background = changed ? QBrush(ChangeMarkColour()) : QBrush();
        if (item->background() != background) {
            item->setBackground(background);
            item->setForeground(changed ? QBrush(Qt::black) : QBrush());
        }
    }
    FillWatch(emulator, changes);
}

void WorkbenchMachineDocks::FillWatch(const Emulator& emulator, const StateChanges& changes) {
    for (int row = 0; row < static_cast<int>(names_.size()); ++row) {
        const auto& [name, cell] = names_[static_cast<std::size_t>(row)];
        const std::int16_t value = emulator.State().Memory[cell];
        const auto pattern = static_cast<std::uint16_t>(value);
        const std::array<QString, 4> texts{name + QStringLiteral(" (%1)").arg(cell), QString::number(value),
                                           QString::fromStdString(OctalWord(pattern)), Hex(pattern)};
        for (int column = 0; column < 4; ++column) {
            auto* item = watch_->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                watch_->setItem(row, column, item);
            }
            item->setText(texts[static_cast<std::size_t>(column)]);
            item->setBackground(changes.cells.test(cell) ? QBrush(ChangeMarkColour()) : QBrush());
            item->setForeground(changes.cells.test(cell) ? QBrush(Qt::black) : QBrush());
        }
    }
}

}  // namespace vorn
