#include "ui/Unit2.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <cstddef>

#include "core/text/memory_text.h"
#include "ui/change_mark.h"
#include "ui/changed_characters.h"
#include "ui/emulator_events.h"
#include "ui/form_look.h"
#include "ui/kept_paintings.h"
#include "ui/memory_grid_model.h"
#include "ui_Unit2.h"

namespace vorn {
namespace {

constexpr int kLeft = 190;
constexpr int kTop = 103;
// Cell sizes; each cell has its one-pixel grid line besides, at its right and
// at its bottom.
constexpr std::array<int, MemoryGridModel::kColumns> kColumnWidths = {50, 35, 15, 25, 25, 40, 50, 30, 40};
constexpr int kRowHeight = 18;
constexpr int kGridLine = 1;

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Window | kFixedFormTitleBar),
      ui(new Ui::TForm2),
      model_(new MemoryGridModel(this)) {
    ui->setupUi(this);
    UseInstalledFamily(*this);
    setFixedSize(size());
    setAttribute(Qt::WA_QuitOnClose, false);
    move(kLeft, kTop);
    SetUpGrid();
    registerLabels_ = {ui->Label10, ui->Label18, ui->Label11, ui->Label12, ui->Label13,
                       ui->Label14, ui->Label15, ui->Label16, ui->Label17};
    SetUpRegisterMarks();
    // A line shown again comes from its kept painting; a new one draws only
    // the characters that changed.
    for (QLabel* label : registerLabels_) {
        RepaintChangedCharacters(*label);
        KeepLabelPaintings(*label);
    }
    KeepScrollBarPaintings(*ui->StringGrid2->verticalScrollBar());
    FormCreate();
}

TForm2::~TForm2() {
    delete ui;
}

void TForm2::FormCreate() {
    model_->WriteAddressColumn();
}

void TForm2::SetUpGrid() {
    QTableView* grid = ui->StringGrid2;
    grid->setModel(model_);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight + kGridLine);
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column) {
        grid->setColumnWidth(static_cast<int>(column), kColumnWidths[column] + kGridLine);
    }
    // The grid lies on the desktop's face colour, the colour that inactive
    // title bars print their captions in on the classic desktop.
    QPalette palette = grid->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(QPalette::Inactive, QPalette::Button));
    }
    grid->setPalette(palette);
    grid->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TForm2::SetUpRegisterMarks() {
    // A marked line fills its background, as wide as its text.
    for (QLabel* label : registerLabels_) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, ChangeMarkColour());
        label->setPalette(palette);
    }
}

void TForm2::MarkChanges(const StateChanges& changes) {
    model_->MarkChangedRows(changes.cells);
    // The labels stand in the order of the registers, the flags line last.
    for (std::size_t line = 0; line < registerLabels_.size(); ++line) {
        const auto name = static_cast<RegisterName>(std::min<std::size_t>(line, kRegisterCount - 1));
        const bool marked = changes.Register(name);
        if (registerLabels_[line]->autoFillBackground() != marked) {
            registerLabels_[line]->setAutoFillBackground(marked);
            registerLabels_[line]->update();
        }
    }
}

void TForm2::Follow(const EmulatorEvents& events) {
    connect(&events, &EmulatorEvents::changed, this,
            [this, &events](EmulatorChange kind) { EmulatorChanged(events.Machine(), kind); });
}

void TForm2::EmulatorChanged(const Emulator& emulator, EmulatorChange kind) {
    switch (kind) {
        case EmulatorChange::kBreakpoints:
            return;
        case EmulatorChange::kLoad:
        case EmulatorChange::kEdit:
            break;
        case EmulatorChange::kStep:
        case EmulatorChange::kRun:
        case EmulatorChange::kRunSlice:
        case EmulatorChange::kStepBack:
            SelectMemoryRow(emulator.State().SAK);
            break;
    }
    RefreshMemoryView(emulator.State());
    MarkChanges(emulator.CurrentChanges());
}

void TForm2::FitRegisterFont() {
    // The lines stay empty until the first refresh, and so the monospaced font
    // is not needed, nor loaded, before it.
    QFont font = ui->Label10->font();
    font.setFamily(InstalledFamily(font.family()));
    font = FitMonospaceWidth(font, static_cast<int>(LongestRegisterLine()), width());
    for (QLabel* label : registerLabels_) {
        label->setFont(font);
    }
    registerLineWidths_.assign(LongestRegisterLine() + 1, -1);
}

void TForm2::RefreshMemoryView(const MachineState& state) {
    model_->WriteWordColumns(state.Memory);
    if (registerLineWidths_.empty()) {
        FitRegisterFont();
    }
    const RegisterTexts lines = RegisterLines(state);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const qsizetype length = static_cast<qsizetype>(lines[i].size());
        registerLabels_[i]->setText(QString::fromLatin1(lines[i].data(), length));
        registerLabels_[i]->resize(RegisterLineWidth(length), registerLabels_[i]->height());
    }
}

int TForm2::RegisterLineWidth(qsizetype characters) {
    // The font is monospaced: the width of a line follows from its length.
    const auto count = static_cast<std::size_t>(characters);
    if (count >= registerLineWidths_.size()) {
        registerLineWidths_.resize(count + 1, -1);
    }
    int& width = registerLineWidths_[count];
    if (width < 0) {
        const QFontMetricsF metrics(registerLabels_[0]->font());
        width = qCeil(metrics.horizontalAdvance(QString(characters, QChar(u'0'))));
    }
    return width;
}

void TForm2::SelectMemoryRow(std::uint8_t cell) {
    QTableView* grid = ui->StringGrid2;
    if (grid->selectionModel()->isRowSelected(cell, QModelIndex())) {
        return;
    }
    const QModelIndex row = model_->index(cell, 0);
    grid->selectionModel()->setCurrentIndex(row,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A hidden view brings its current row into view when it is next shown.
    if (grid->isVisible()) {
        grid->scrollTo(row, QAbstractItemView::EnsureVisible);
    }
}

std::uint8_t TForm2::SelectedRow() const {
    const QModelIndexList rows = ui->StringGrid2->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : static_cast<std::uint8_t>(rows.front().row());
}

}  // namespace vorn
