/*
 * Shows the program listing, the recent instructions, an explanation of the next one and the
 * reason a run stopped. Refresh pulls all but the last from the emulator and scrolls the listing
 * when SAK has moved; while the window is hidden the scrolling waits for showEvent. The window
 * does not change the machine itself: a double click and a new speed go out as signals, and the
 * tool buttons trigger actions handed in by UseCommands. The listing's selected row is a cursor of
 * its own, separate from SAK.
 */
#include "ui/Unit5.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QtMath>

#include <cmath>

#include "core/text/memory_text.h"
#include "ui/debugger_listing_model.h"
#include "ui/form_look.h"
#include "ui/program_animation.h"
#include "ui/program_run.h"
#include "ui_Unit5.h"

namespace vorn {
namespace {

// Cell sizes of the listings, each with its one-pixel grid line besides; the
// instruction column takes the rest.
constexpr std::array<int, 3> kListingWidths = {24, 50, 50};
constexpr std::array<int, 2> kRecentWidths = {50, 50};
constexpr int kRowHeight = 18;
constexpr int kGridLine = 1;
constexpr int kExplanationLines = 3;
constexpr int kListingRows = 17;
constexpr int kSliderPositionsPerDecade = 100;

// A grid as tall as rows whole rows.
void SetUpGrid(QTableView& grid, const int* widths, std::size_t count, int rows) {
    // The frame takes its width at the top and at the bottom. The listing's 17 rows of 19 pixels
    // make 323 plus both frames.
    grid.setFixedHeight(rows * (kRowHeight + kGridLine) + 2 * grid.frameWidth());
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);
    for (std::size_t column = 0; column < count; ++column) {
        grid.setColumnWidth(static_cast<int>(column), widths[column] + kGridLine);
    }
}

// The cell is named for a breakpoint or a target cell; a run that reached its step bound gets the
// general text at the end.
QString StopText(const RunReport& report, std::uint8_t sak) {
    const QString cell = QString::fromStdString(AddressLabel(sak));
    switch (report.stop) {
        case RunStop::kHalt:
            return QStringLiteral("Выполнена команда останова.");
        case RunStop::kBreakpoint:
            return QStringLiteral("Остановлено на точке останова в ячейке %1.").arg(cell);
        case RunStop::kTargetCell:
            return QStringLiteral("Достигнута ячейка курсора %1.").arg(cell);
        case RunStop::kStepBound:
            break;
    }
    return QStringLiteral("Выполнение остановлено.");
}

}  // namespace

// The slider is logarithmic, 100 positions to each power of ten: position 0 is speed 1, 100 is 10,
// 150 is 32. At the low end many positions share a speed, 0 to 17 all giving 1.
int SpeedAtSliderPosition(int position) {
    return qRound(std::pow(10.0, double(position) / kSliderPositionsPerDecade));
}

// The speed must be above zero for the logarithm. Rounding makes this an inexact inverse: speed 70
// gives position 185, which maps back to 71.
int SliderPositionOfSpeed(int speed) {
    return qRound(std::log10(double(speed)) * kSliderPositionsPerDecade);
}

TForm5::TForm5(QWidget* parent)
    : QWidget(parent, Qt::Window | kFixedFormTitleBar),
      ui(new Ui::TForm5),
      listing_(new DebuggerListingModel(this)),
      recent_(new RecentInstructionsModel(this)) {
    ui->setupUi(this);
    UseInstalledFamily(*this);
    // An open debugger window does not keep the application running once its other windows are
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetUpListing();
    SetUpSpeed();
    // A fixed frame, as the program's other windows have, as high as its
    // contents.
    setFixedSize(width(), layout()->sizeHint().height());
}

TForm5::~TForm5() {
    delete ui;
}

void TForm5::SetUpListing() {
    // The model goes in first: the selection model used below comes with it, and column widths
    // apply only to columns that exist.
    ui->StringGrid1->setModel(listing_);
    SetUpGrid(*ui->StringGrid1, kListingWidths.data(), kListingWidths.size(), kListingRows);
    ui->StringGrid1->selectionModel()->setCurrentIndex(
        listing_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    connect(ui->StringGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Rows are numbered as the cells are, so the row is the cell to toggle.
        emit breakpointToggled(static_cast<std::uint8_t>(index.row()));
    });

    QTableView* recent = ui->StringGrid2;
    recent->setModel(recent_);
    SetUpGrid(*recent, kRecentWidths.data(), kRecentWidths.size(), RecentInstructionsModel::kRows);
    recent->setSelectionMode(QAbstractItemView::NoSelection);
    recent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The lines that change at every command have fixed sizes, so that a new
    // text repaints just them and lays out nothing else.
    const QMargins margins = layout()->contentsMargins();
    const int textWidth = width() - margins.left() - margins.right();
    const int lineHeight = ui->Label3->fontMetrics().lineSpacing();
    ui->Label3->setFixedSize(textWidth, kExplanationLines * lineHeight);
    ui->Label5->setFixedSize(textWidth, lineHeight);
}

// Ranges and the first slider position are set before the connections, so that setting up emits no
// speed change.
void TForm5::SetUpSpeed() {
    ui->SpinEdit1->setRange(ProgramAnimation::kMinSpeed, ProgramAnimation::kMaxSpeed);
    ui->TrackBar1->setRange(0, SliderPositionOfSpeed(ProgramAnimation::kMaxSpeed));
    ui->TrackBar1->setTickInterval(kSliderPositionsPerDecade);
    // A page step is a quarter of a decade, about 1.8 times the speed.
    ui->TrackBar1->setPageStep(kSliderPositionsPerDecade / 4);
    ui->TrackBar1->setValue(SliderPositionOfSpeed(ui->SpinEdit1->value()));
    connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, [this](int speed) {
        // Without the blocker the rounded position would come back as a speed, and a typed 70
        // would turn into 71.
        const QSignalBlocker quiet(ui->TrackBar1);
        ui->TrackBar1->setValue(SliderPositionOfSpeed(speed));
        emit animationSpeedChanged(speed);
    });
    // The slider acts through the spin box, which keeps the speed in range and emits the change.
    // Where the rounded speed stays the same, nothing is emitted.
    connect(ui->TrackBar1, &QSlider::valueChanged, this,
            [this](int position) { ui->SpinEdit1->setValue(SpeedAtSliderPosition(position)); });
}

int TForm5::AnimationSpeed() const {
    return ui->SpinEdit1->value();
}

// The order of the actions is the order of the buttons. Each button takes its text, icon and
// enabled state from its action, which stays owned by the caller.
void TForm5::UseCommands(const std::array<QAction*, 5>& commands) {
    const std::array<QToolButton*, 5> buttons = {ui->ToolButton1, ui->ToolButton2, ui->ToolButton3,
                                                 ui->ToolButton4, ui->ToolButton5};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setDefaultAction(commands[i]);
    }
}

void TForm5::Refresh(const Emulator& emulator, const StateChanges& changes) {
    listing_->Show(emulator, changes.cells);
    recent_->Show(emulator.RecentInstructions(RecentInstructionsModel::kRows));
    ShowExplanation(emulator.ExplainNext());
    // With SAK unchanged, as after an edit elsewhere, the listing stays where the user scrolled
    // it.
    if (emulator.State().SAK != sak_) {
        sak_ = emulator.State().SAK;
        BringSakIntoView();
    }
}

void TForm5::ShowExplanation(const std::string& text) {
    // An unchanged text is not set again, which spares the label a repaint.
    if (text != explanation_) {
        explanation_ = text;
        ui->Label3->setText(QString::fromStdString(text));
    }
}

// A SAK out of view comes to the middle of the listing, so that the next
// instructions are in view too and the listing seldom scrolls.
void TForm5::BringSakIntoView() {
    if (!isVisible()) {
        return;
    }
    QTableView* listing = ui->StringGrid1;
    const QModelIndex row = listing_->index(sak_, 0);
    // A row cut off at the edge counts as out of view, since its whole rectangle must lie inside
    // the viewport.
    if (!listing->viewport()->rect().contains(listing->visualRect(row))) {
        listing->scrollTo(row, QAbstractItemView::PositionAtCenter);
    }
}

void TForm5::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Makes up for SAK changes while hidden, when Refresh stored the new cell but did not scroll.
    // isVisible() is already true here.
    BringSakIntoView();
}

void TForm5::ShowRunStop(const RunReport& report, std::uint8_t sak) {
    ui->Label5->setText(StopText(report, sak) + QLatin1Char(' ') + CountText(report.steps));
}

void TForm5::ClearRunStop() {
    ui->Label5->clear();
}

std::uint8_t TForm5::CursorCell() const {
    const QModelIndexList rows = ui->StringGrid1->selectionModel()->selectedRows();
    // With no row selected the cursor counts as being at cell 0.
    return rows.isEmpty() ? 0 : static_cast<std::uint8_t>(rows.front().row());
}

void TForm5::SetCursorCell(std::uint8_t cell) {
    const QModelIndex row = listing_->index(cell, 0);
    ui->StringGrid1->selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolls just far enough to show the row, unlike BringSakIntoView, which centres it.
    ui->StringGrid1->scrollTo(row);
}

}  // namespace vorn
