#include "ui/debugger_window.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QtMath>

#include <cmath>
#include <utility>

#include "core/emulator/run_stop_text.h"
#include "core/text/debugging_text.h"
#include "core/text/memory_text.h"
#include "core/text/window_text.h"
#include "ui/core_text.h"
#include "ui/debugger_listing_model.h"
#include "ui/emulator_events.h"
#include "ui/form_look.h"
#include "ui/kept_paintings.h"
#include "ui/listing_editing.h"
#include "ui/machine_requests.h"
#include "ui/program_animation.h"
#include "ui/program_run.h"
#include "ui/register_edits.h"
#include "ui/scroll_bar_names.h"
#include "ui_debugger_window.h"

namespace vorn {
namespace {

// Cell sizes of the listings, each with its one-pixel grid line besides; the
// instruction column takes the rest.
constexpr std::array<int, 3> kListingWidths = {34, 50, 50};
constexpr std::array<int, 2> kRecentWidths = {50, 50};
constexpr int kRowHeight = 18;
constexpr int kGridLine = 1;
constexpr int kExplanationLines = 3;
constexpr int kListingRows = 13;  // the window fits a 768-pixel screen with its frame and a panel
constexpr int kSliderPositionsPerDecade = 100;

// A grid as tall as rows whole rows.
void SetUpGrid(QTableView& grid, const int* widths, std::size_t count, int rows) {
    grid.setFixedHeight(rows * (kRowHeight + kGridLine) + 2 * grid.frameWidth());
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);
    for (std::size_t column = 0; column < count; ++column) {
        grid.setColumnWidth(static_cast<int>(column), widths[column] + kGridLine);
    }
}

}  // namespace

int SpeedAtSliderPosition(int position) {
    return qRound(std::pow(10.0, double(position) / kSliderPositionsPerDecade));
}

int SliderPositionOfSpeed(int speed) {
    return qRound(std::log10(double(speed)) * kSliderPositionsPerDecade);
}

DebuggerWindow::DebuggerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | kFixedFormTitleBar),
      ui(new Ui::DebuggerWindow),
      requests_(new MachineRequests(this)),
      listing_(new DebuggerListingModel(this)),
      recent_(new RecentInstructionsModel(this)),
      registers_(new RegisterEdits(this)) {
    ui->setupUi(this);
    UseInstalledFamily(*this);
    setAttribute(Qt::WA_QuitOnClose, false);
    SetUpListing();
    SetUpEditing();
    SetUpSpeed();
    NameScrollBars(*this);
    // A fixed frame, as the program's other windows have, as high as its
    // contents.
    setFixedSize(width(), layout()->sizeHint().height());
}

DebuggerWindow::~DebuggerWindow() {
    delete ui;
}

void DebuggerWindow::SetUpListing() {
    ui->ListingGrid->setModel(listing_);
    SetUpGrid(*ui->ListingGrid, kListingWidths.data(), kListingWidths.size(), kListingRows);
    ui->ListingGrid->selectionModel()->setCurrentIndex(
        listing_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    QTableView* recent = ui->RecentGrid;
    recent->setModel(recent_);
    SetUpGrid(*recent, kRecentWidths.data(), kRecentWidths.size(), RecentInstructionsModel::kRows);
    recent->setSelectionMode(QAbstractItemView::NoSelection);
    recent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A Step moves the pixels of the rows that stay and paints the new one.
    connect(recent_, &RecentInstructionsModel::rowsMovedDown, recent, [recent](int rows) {
        recent->viewport()->scroll(0, rows * recent->verticalHeader()->defaultSectionSize());
    });

    // The lines that change at every command have fixed sizes, so that a new
    // text repaints just them and lays out nothing else.
    const QMargins margins = layout()->contentsMargins();
    const int textWidth = width() - margins.left() - margins.right();
    const int lineHeight = ui->ExplanationLabel->fontMetrics().lineSpacing();
    ui->ExplanationLabel->setFixedSize(textWidth, kExplanationLines * lineHeight);
    ui->RunStopLabel->setFixedSize(textWidth, lineHeight);
    ui->StatisticsLabel->setFixedSize(textWidth, lineHeight);
    for (QLabel* line : {ui->ExplanationLabel, ui->RunStopLabel, ui->StatisticsLabel}) {
        KeepLabelPaintings(*line);
    }
    KeepScrollBarPaintings(*ui->ListingGrid->verticalScrollBar());
}

// F2 edits the word or the instruction of the row in place, checked against
// the machine as shown; the context menu of a row offers its watchpoint and
// the way back to its last writer.
void DebuggerWindow::SetUpEditing() {
    QTableView* listing = ui->ListingGrid;
    EditWordsInPlace(*listing, state_);
    SendListingRequests(*listing, *requests_);
    connect(listing, &QWidget::customContextMenuRequested, this, &DebuggerWindow::ShowCellMenu);
    // The registers stand between what the next instruction does and the
    // last instructions executed.
    auto* column = static_cast<QBoxLayout*>(layout());
    const int at = column->indexOf(ui->RecentCaption);
    column->insertWidget(at, new QLabel(QStringLiteral("Регистры (Enter записывает значение):"), this));
    column->insertWidget(at + 1, registers_);
    connect(registers_, &RegisterEdits::registerEdited, requests_, &MachineRequests::registerEdited);
}

void DebuggerWindow::ShowCellMenu(const QPoint& position) {
    QTableView* listing = ui->ListingGrid;
    const QModelIndex index = listing->indexAt(position);
    if (!index.isValid()) return;
    const auto cell = static_cast<std::uint8_t>(index.row());
    SetCursorCell(cell);
    vorn::ShowCellMenu(*listing, position, cell, watchpoints_.test(cell), *requests_);
}

void DebuggerWindow::SetUpSpeed() {
    ui->SpeedEdit->setRange(ProgramAnimation::kMinSpeed, ProgramAnimation::kMaxSpeed);
    ui->SpeedSlider->setRange(0, SliderPositionOfSpeed(ProgramAnimation::kMaxSpeed));
    ui->SpeedSlider->setTickInterval(kSliderPositionsPerDecade);
    ui->SpeedSlider->setPageStep(kSliderPositionsPerDecade / 4);
    ui->SpeedSlider->setValue(SliderPositionOfSpeed(ui->SpeedEdit->value()));
    connect(ui->SpeedEdit, &QSpinBox::valueChanged, this, [this](int speed) {
        const QSignalBlocker quiet(ui->SpeedSlider);
        ui->SpeedSlider->setValue(SliderPositionOfSpeed(speed));
        emit animationSpeedChanged(speed);
    });
    connect(ui->SpeedSlider, &QSlider::valueChanged, this,
            [this](int position) { ui->SpeedEdit->setValue(SpeedAtSliderPosition(position)); });
}

int DebuggerWindow::AnimationSpeed() const {
    return ui->SpeedEdit->value();
}

void DebuggerWindow::UseCommands(const std::array<QAction*, 5>& commands) {
    const std::array<QToolButton*, 5> buttons = {ui->StepButton, ui->StepBackButton, ui->RunToCursorButton,
                                                 ui->AnimateButton, ui->BreakpointButton};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setDefaultAction(commands[i]);
    }
}

void DebuggerWindow::Follow(const EmulatorEvents& events) {
    events_ = &events;
    emulator_ = &events.Machine();
    stale_ = true;
    connect(&events, &EmulatorEvents::changed, this, [this] {
        stale_ = true;
        if (isVisible()) {
            Refresh();
        }
    });
}

void DebuggerWindow::Refresh() {
    const Emulator& emulator = *emulator_;
    stale_ = false;
    state_ = emulator.State();
    watchpoints_ = emulator.Watchpoints();
    listing_->Show(emulator, emulator.CurrentChanges().cells);
    registers_->Show(emulator.State(), emulator.CurrentChanges().registers);
    recent_->Show(emulator.RecentInstructions(RecentInstructionsModel::kRows), BaseCellsOf(emulator.State()));
    ShowExplanation(emulator.ExplainNext());
    ShowRunStop(emulator.EndedRun(), emulator.State().SAK);
    // The statistics count the run again: only when a run has ended.
    if (events_->EndedRuns() != runsCounted_) {
        runsCounted_ = events_->EndedRuns();
        ShowStatistics(emulator.LastRunStatistics());
    }
    if (emulator.State().SAK != sak_) {
        sak_ = emulator.State().SAK;
        BringSakIntoView();
    }
}

void DebuggerWindow::ShowExplanation(const std::string& text) {
    if (text != explanation_) {
        explanation_ = text;
        ui->ExplanationLabel->setText(QString::fromStdString(text));
    }
}

// A SAK out of view comes to the middle of the listing, so that the next
// instructions are in view too and the listing seldom scrolls.
void DebuggerWindow::BringSakIntoView() {
    if (!isVisible()) {
        return;
    }
    QTableView* listing = ui->ListingGrid;
    const QModelIndex row = listing_->index(sak_, 0);
    if (!listing->viewport()->rect().contains(listing->visualRect(row))) {
        listing->scrollTo(row, QAbstractItemView::PositionAtCenter);
    }
}

void DebuggerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        Refresh();
    }
    // The cursor starts where the program stands, in view, so that the
    // breakpoint key first marks the next instruction; the keyboard starts in
    // the listing, not in the first register's field.
    if (!cursorPlaced_) {
        cursorPlaced_ = true;
        SetCursorCell(sak_);
        ui->ListingGrid->setFocus(Qt::OtherFocusReason);
    }
    BringSakIntoView();
}

// Why the last run ended and how many instructions it executed; an empty
// line after commands that are no run.
void DebuggerWindow::ShowRunStop(const std::optional<RunReport>& report, std::uint8_t sak) {
    if (!report) {
        ui->RunStopLabel->setText(QString());  // unlike clear(), no repaint when empty already
        return;
    }
    ui->RunStopLabel->setText(QString::fromStdString(RunStopText(*report, sak)) + QLatin1Char(' ') +
                              CountText(report->steps));
}

void DebuggerWindow::UseNames(std::optional<CellNames> names) {
    recent_->UseNames(names);
    listing_->UseNames(std::move(names));
}

void DebuggerWindow::ShowRefusal(const std::string& text) {
    ui->RunStopLabel->setText(QString::fromStdString(text));
}

void DebuggerWindow::ShowStatistics(const std::optional<RunStatistics>& statistics) {
    if (!statistics) {
        ui->StatisticsLabel->clear();
        return;
    }
    // One line: a run of many operations shows the rest in the tooltip.
    const QString text =
        QString::fromStdString(RunStatisticsText(statistics->instructions, statistics->operations));
    QLabel* label = ui->StatisticsLabel;
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setToolTip(text);
}

std::uint8_t DebuggerWindow::CursorCell() const {
    const QModelIndexList rows = ui->ListingGrid->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : static_cast<std::uint8_t>(rows.front().row());
}

void DebuggerWindow::SetCursorCell(std::uint8_t cell) {
    const QModelIndex row = listing_->index(cell, 0);
    ui->ListingGrid->selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->ListingGrid->scrollTo(row);
}

}  // namespace vorn
