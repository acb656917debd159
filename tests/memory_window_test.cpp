// The memory window on the real form: its texts, its row selection and
// scrolling, and its frame.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <array>

#include "core/machine/machine_state.h"
#include "core/text/memory_text.h"
#include "tests/support/machine_states.h"
#include "tests/support/waits.h"
#include "ui/Unit2.h"

using vorn::MachineState;
using vorn::TForm2;

namespace {

// One row for each memory cell, so row numbers run over the same 0 to 255 as an 8-bit address.
constexpr int kRows = 256;

// A state whose cells and registers all read differently.
MachineState SampleState() {
    // Words above 0x7FFF are cast because Word is signed: the bits stay and the value turns
    // negative, 0xA5C3 becoming -23101. Later tests rely on these exact values, such as cell 1
    // reading 177777 in octal and R2 at -32768 giving the longest general register line.
    MachineState state;
    state.Memory[0] = 0;
    state.Memory[1] = static_cast<vorn::Word>(0xFFFF);
    state.Memory[2] = static_cast<vorn::Word>(0x8000);
    state.Memory[3] = 0x7FFF;
    state.Memory[4] = static_cast<vorn::Word>(0xA5C3);
    state.Memory[255] = 8;
    state.RA = 255;
    state.PC = 0;
    state.SAK = 10;
    state.RS = 0xFFFF;
    state.RK = 0x8000;
    state.R = {-1, -32768};
    state.RP = 5;
    return state;
}

}  // namespace

// Drives a TForm2 through RefreshMemoryView and SelectMemoryRow, or through simulated mouse and
// keyboard input, then reads the result back from its child widgets. Tests that depend on
// scrolling, layout or input call ShowForm first; the others work on the hidden window.
class MemoryWindowTest : public QObject {
    Q_OBJECT

private:
    TForm2* form_ = nullptr;

    // The grid and labels are looked up by object name, so these strings must match the names set
    // in the form.
    QTableView* Grid() const { return form_->findChild<QTableView*>("StringGrid2"); }
    QString Cell(int row, int column) const { return Grid()->model()->index(row, column).data().toString(); }
    QString Label(const char* name) const { return form_->findChild<QLabel*>(name)->text(); }
    // Gives -1 unless exactly one row is selected, so comparing with a row number also proves that
    // no second row is selected. selectedRows counts only rows selected across all columns.
    int SelectedRow() const {
        const QModelIndexList rows = Grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    int TopRow() const { return Grid()->rowAt(0); }
    // The last row shown whole.
    int BottomRow() const {
        // The row under the viewport's last pixel may be cut off. QRect::bottom is the last pixel
        // inside the rectangle, so the row is whole when that is below the height; otherwise the
        // row before it is the answer.
        const int height = Grid()->viewport()->height();
        int row = Grid()->rowAt(height - 1);
        const QRect rect = Grid()->visualRect(Grid()->model()->index(row, 0));
        return rect.bottom() < height ? row : row - 1;
    }
    void ShowForm() {
        form_->show();
        QVERIFY(vorn::test_support::WaitForExposed(form_));
    }

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so no selection,
    // scroll position or text carries over from one to the next.
    void init() { form_ = new TForm2; }
    void cleanup() {
        delete form_;
        form_ = nullptr;
    }

    void creationBuildsTheHiddenWindow() {
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->windowTitle(), QString("Окно памяти"));
        QCOMPARE(form_->size(), QSize(351, 456));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QCOMPARE(form_->pos(), QPoint(190, 103));
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Grid()->model()->rowCount(), kRows);
        QCOMPARE(Grid()->model()->columnCount(), 9);
        // Row 0 is selected from the start, before any call to SelectMemoryRow.
        QCOMPARE(SelectedRow(), 0);
    }

    void gridGeometry() {
        // Cell widths and height, each with its one-pixel grid line.
        const std::array widths = {50, 35, 15, 25, 25, 40, 50, 30, 40};
        for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
            QCOMPARE(Grid()->columnWidth(column), widths[static_cast<std::size_t>(column)] + 1);
        }
        // At 19 pixels a row, the 297-pixel grid holds 15 whole rows (285 pixels) and part of a
        // sixteenth. The scrolling tests depend on this.
        QCOMPARE(Grid()->rowHeight(0), 19);
        QCOMPARE(Grid()->rowHeight(255), 19);
        QCOMPARE(Grid()->geometry(), QRect(5, 24, 340, 297));
        QVERIFY(Grid()->horizontalHeader()->isHidden());
        QVERIFY(Grid()->verticalHeader()->isHidden());
    }

    void addressColumnAndEmptyTexts_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::addRow("cell 0") << 0 << "00 (0)";
        QTest::addRow("cell 10") << 10 << "0A (10)";
        QTest::addRow("cell 255") << 255 << "FF (255)";
    }
    // No refresh has run here: the address column is already filled, while the other columns and
    // the labels checked are still empty.
    void addressColumnAndEmptyTexts() {
        QFETCH(int, row);
        QFETCH(QString, address);
        QCOMPARE(Cell(row, 0), address);
        for (int column = 1; column < 9; ++column) {
            QCOMPARE(Cell(row, column), QString());
        }
        for (const char* name : {"Label10", "Label11", "Label16", "Label17", "Label18"}) {
            QCOMPARE(Label(name), QString());
        }
    }

    // Every row and label shows what the text layer makes of the state (its
    // own tests check the texts): a cell's row its address label and its
    // eight column texts, the labels the register lines in the order RA, PC,
    // SAK, RS, RK, R1, R2, RP, flags.
    void refreshShowsTheTextLayerInEveryRowAndLabel() {
        // The memory is replaced with that of a random program, and the expected texts are
        // computed from the same state that is passed to the form.
        MachineState state = vorn::test_support::SeededState();
        state.Memory = vorn::test_support::RandomProgram(5).Memory;
        form_->RefreshMemoryView(state);
        for (int row = 0; row < kRows; ++row) {
            QCOMPARE(Cell(row, 0),
                     QString::fromStdString(vorn::AddressLabel(static_cast<std::uint8_t>(row))));
            // Column 0 holds the address, so grid column n shows texts[n - 1]: column 6 is octal,
            // 7 hexadecimal and 8 signed decimal.
            const vorn::MemoryRow texts = vorn::MemoryRowTexts(state.Memory[static_cast<std::size_t>(row)]);
            for (int column = 1; column < 9; ++column) {
                QCOMPARE(Cell(row, column),
                         QString::fromStdString(texts[static_cast<std::size_t>(column - 1)]));
            }
        }
        const vorn::RegisterTexts lines = vorn::RegisterLines(state);
        // Indexed by register line, not by label number: the PC line, second in the list, belongs
        // to Label18.
        const char* const labels[] = {"Label10", "Label18", "Label11", "Label12", "Label13",
                                      "Label14", "Label15", "Label16", "Label17"};
        for (std::size_t line = 0; line < lines.size(); ++line) {
            QCOMPARE(Label(labels[line]), QString::fromStdString(lines[line]));
        }
    }

    // The register lines are as wide as their texts and none runs past the
    // window's edge, the widest possible one included.
    void registerLinesFitTheWindow() {
        ShowForm();
        form_->RefreshMemoryView(SampleState());
        for (const char* name : {"Label10", "Label12", "Label15", "Label16", "Label17"}) {
            const QLabel* label = form_->findChild<QLabel*>(name);
            QCOMPARE(label->width(), label->sizeHint().width());
            QVERIFY2(label->geometry().right() < form_->width(), name);
        }
        const QLabel* rp = form_->findChild<QLabel*>("Label16");
        // The RP and flags labels must not overlap: RP has to end to the left of where the flags
        // begin.
        QVERIFY(rp->geometry().right() < form_->findChild<QLabel*>("Label17")->x());
        // QFontInfo describes the font actually in use, which can differ from the one requested.
        QVERIFY(QFontInfo(rp->font()).fixedPitch());
    }

    // A later refresh rewrites every text, and the old ones are gone.
    void refreshRewritesEveryText() {
        form_->RefreshMemoryView(SampleState());
        MachineState zero;
        form_->RefreshMemoryView(zero);
        // These cells read FFFF and -23101 after the first refresh, so a text left over from it
        // would show.
        QCOMPARE(Cell(1, 7), QString("0000"));
        QCOMPARE(Cell(4, 8), QString("0"));
        QCOMPARE(Label("Label14"), QString(" R1(10)=0; R1(16)=0000; R1(2)=0000000000000000"));
        QCOMPARE(Cell(10, 0), QString("0A (10)"));
    }

    void refreshWhileHiddenTakesEffect() {
        form_->RefreshMemoryView(SampleState());
        QVERIFY(!form_->isVisible());
        ShowForm();
        QCOMPARE(Cell(1, 6), QString("177777"));
        QCOMPARE(Label("Label17"), QString("C=1; Z=0; S=1"));
    }

    void refreshKeepsSelectionAndScroll() {
        ShowForm();
        form_->SelectMemoryRow(100);
        // Scrolling to 40 leaves row 100 out of view, so a refresh that scrolled back to the
        // selected row would be caught.
        Grid()->verticalScrollBar()->setValue(40);
        form_->RefreshMemoryView(SampleState());
        QCOMPARE(SelectedRow(), 100);
        QCOMPARE(Grid()->verticalScrollBar()->value(), 40);
        QVERIFY(form_->isVisible());
    }

    void selectingTheSelectedRowDoesNotScroll() {
        ShowForm();
        form_->SelectMemoryRow(5);
        QScrollBar* bar = Grid()->verticalScrollBar();
        // Row 5 is now far above the view. Selecting it again changes no selection and so must
        // leave the scroll bar alone.
        bar->setValue(bar->maximum());
        form_->SelectMemoryRow(5);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(SelectedRow(), 5);
    }

    // The least scroll that shows the row whole: a row below the view becomes
    // the bottom row, one above it the top row, one in view moves nothing.
    void selectScrollsTheLeast_data() {
        QTest::addColumn<int>("topBefore");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("topAfter");  // -1: the cell is the bottom row
        QTest::addRow("below the view") << 0 << 50 << -1;
        // With row 0 on top, row 15 starts at pixel 285 and is cut off at the bottom, so it counts
        // as not in view and must be scrolled up.
        QTest::addRow("partly in view") << 0 << 15 << -1;
        QTest::addRow("last cell") << 0 << 255 << -1;
        QTest::addRow("above the view") << 200 << 3 << 3;
        QTest::addRow("just above the view") << 200 << 199 << 199;
        QTest::addRow("in view") << 100 << 105 << 100;
        QTest::addRow("top row") << 100 << 100 << 100;
    }
    void selectScrollsTheLeast() {
        QFETCH(int, topBefore);
        QFETCH(int, cell);
        QFETCH(int, topAfter);
        ShowForm();
        Grid()->verticalScrollBar()->setValue(topBefore);
        // Confirms that the scroll bar counts whole rows, which the values in the table take for
        // granted.
        QCOMPARE(TopRow(), topBefore);
        form_->SelectMemoryRow(static_cast<std::uint8_t>(cell));
        QCOMPARE(SelectedRow(), cell);
        if (topAfter < 0) {
            QCOMPARE(BottomRow(), cell);
        } else {
            QCOMPARE(TopRow(), topAfter);
        }
    }

    // The view starts at row 0, so the least scroll to row 200 puts it at the bottom, just as if
    // the window had been visible when it was selected.
    void rowSelectedWhileHiddenIsInViewWhenShown() {
        form_->SelectMemoryRow(200);
        QCOMPARE(SelectedRow(), 200);
        ShowForm();
        QCOMPARE(BottomRow(), 200);
    }

    // Checked at both levels: the model refuses the edit flag and setData, and the view opens no
    // line editor on a double click, F2 or a typed character.
    void gridIsReadOnly() {
        ShowForm();
        form_->RefreshMemoryView(SampleState());
        const QModelIndex cell = Grid()->model()->index(1, 6);
        QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
        QVERIFY(!Grid()->model()->setData(cell, "1"));
        const QPoint centre = Grid()->visualRect(cell).center();
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, centre);
        QTest::keyClick(Grid(), Qt::Key_F2);
        QTest::keyClicks(Grid(), "7");
        QVERIFY(Grid()->findChildren<QLineEdit*>().isEmpty());
        QCOMPARE(Cell(1, 6), QString("177777"));
    }

    // The user may pick another row but never leave the grid without one.
    void userSelectionKeepsOneRow() {
        ShowForm();
        QWidget* viewport = Grid()->viewport();
        const QRect row3 = Grid()->visualRect(Grid()->model()->index(3, 4));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, row3.center());
        QCOMPARE(SelectedRow(), 3);
        // A Ctrl+click, like Ctrl+Space below, would normally toggle the selected row off; here
        // the row must stay selected.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, row3.center());
        QCOMPARE(SelectedRow(), 3);
        QTest::keyClick(Grid(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(SelectedRow(), 3);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 2, row3.center().y()));
        QCOMPARE(SelectedRow(), 3);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(SelectedRow(), 4);
        // Nine indexes are one full row, one for each column.
        QCOMPARE(Grid()->selectionModel()->selectedIndexes().size(), 9);
    }

    void closeBoxOnlyHides() {
        ShowForm();
        form_->RefreshMemoryView(SampleState());
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
        // Without this attribute closing only hides the form, so form_ stays valid for the second
        // ShowForm and for the delete in cleanup.
        QVERIFY(!form_->testAttribute(Qt::WA_DeleteOnClose));
        ShowForm();
        // Cell 2 holds 0x8000, and its text is still there after reopening without another
        // refresh.
        QCOMPARE(Cell(2, 8), QString("-32768"));
    }
};

QTEST_MAIN(MemoryWindowTest)
#include "memory_window_test.moc"
