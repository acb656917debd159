// What the workbench shows while the student steps: its listing painted by
// its own cell painter exactly as the toolkit's item delegate paints it
// (marks, the selection, a line cut at its right, under a light and a dark
// palette), and after every command the window as the screen holds it the
// same as a fresh painting of it (a part that a refresh forgot to repaint
// shows the old text).
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <string>
#include <utility>

#include "tests/support/painted_as_new.h"
#include "tests/support/sample_source.h"
#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/workbench/register_lines_view.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace {

using vorn::test_support::ShowsWhatItWouldPaint;

QImage Painted(QTableView& listing) {
    return listing.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class UiWorkbenchPaintingTest : public vorn::test_support::SessionTest {
    Q_OBJECT

    vorn::WorkbenchWindow* Loaded() {
        Session().WriteFile("copy.vasm", vorn::test_support::kCellCopySource);
        vorn::WorkbenchWindow* w = Form1().OpenWorkbench("copy.vasm");
        w->findChild<QAction*>("AssembleAction")->trigger();
        if (!QTest::qWaitForWindowExposed(w)) qFatal("the workbench is not shown");
        return w;
    }
    QTableView* Listing(vorn::WorkbenchWindow* w) { return w->findChild<QTableView*>("WorkbenchListing"); }
    void Step(vorn::WorkbenchWindow* w) { w->findChild<QAction*>("StepAction")->trigger(); }

    // The listing as its own painter paints it and as the toolkit does.
    void PaintsAsTheToolkit(QTableView& listing, const char* what) {
        QAbstractItemDelegate* own = listing.itemDelegate();
        const QImage painted = Painted(listing);
        QStyledItemDelegate toolkit;
        listing.setItemDelegate(&toolkit);
        const QImage expected = Painted(listing);
        listing.setItemDelegate(own);
        QVERIFY2(painted == expected, what);
    }

private slots:
    void theListingPaintsAsTheToolkitDoes() {
        vorn::WorkbenchWindow* w = Loaded();
        QTableView* listing = Listing(w);
        listing->scrollTo(listing->model()->index(16, 0), QAbstractItemView::PositionAtTop);
        w->findChild<QAction*>("BreakpointAction")->trigger();
        Step(w);
        Step(w);  // cell 41 changed, SAK at 18
        PaintsAsTheToolkit(*listing, "changed rows and marks");
        listing->selectRow(17);
        PaintsAsTheToolkit(*listing, "a selected row");
        listing->clearFocus();
        w->findChild<QDockWidget*>("ListingDock")->setFloating(true);
        listing->window()->resize(260, listing->window()->height());  // the source lines are cut
        QTRY_VERIFY(listing->columnWidth(3) < 120);
        PaintsAsTheToolkit(*listing, "lines cut at their right");
        QPalette dark = listing->palette();
        dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
        dark.setColor(QPalette::Highlight, QColor(0x2F, 0x65, 0xCA));
        listing->setPalette(dark);
        PaintsAsTheToolkit(*listing, "a dark palette");
    }

    // SAK's line shaded by the editor looks as a selection of the whole width
    // does, which the text control draws: with the cursor on another line and
    // on SAK's, under a light and a dark palette.
    void sakLinePaintsAsAWholeLineSelection() {
        vorn::WorkbenchWindow* w = Loaded();
        Step(w);
        vorn::SourceEditor* editor = w->Editor();
        const std::optional<int> sak = editor->ExecutionLine();
        QVERIFY(sak.has_value());
        for (const bool dark : {false, true}) {
            if (dark) {
                QPalette colours = w->palette();
                colours.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
                colours.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
                w->setPalette(colours);
            }
            for (const int cursorLine : {1, *sak}) {
                editor->GoTo(cursorLine, 3);
                const QImage painted = editor->viewport()->grab().toImage();
                QList<QTextEdit::ExtraSelection> selections = editor->extraSelections();
                QTextEdit::ExtraSelection shade;
                shade.format.setBackground(editor->ExecutionLineColour());
                shade.format.setProperty(QTextFormat::FullWidthSelection, true);
                shade.cursor = QTextCursor(editor->document()->findBlockByNumber(*sak - 1));
                selections.append(shade);
                editor->SetExecutionLine(std::nullopt);
                const QList<QTextEdit::ExtraSelection> own = editor->extraSelections();
                editor->setExtraSelections(selections);
                const QImage expected = editor->viewport()->grab().toImage();
                editor->setExtraSelections(own);
                editor->SetExecutionLine(sak);
                QVERIFY2(painted == expected,
                         qPrintable(QString("dark %1, cursor on line %2").arg(dark).arg(cursorLine)));
            }
        }
    }

    // Each register line looks as a label of its text, font and colours does,
    // marked or not, at its first showing and from its kept picture, under a
    // light and a dark palette.
    void registerLinesPaintAsLabels() {
        vorn::WorkbenchWindow* w = Loaded();
        auto* lines = w->findChild<vorn::RegisterLinesView*>("WorkbenchRegisterLines");
        for (const bool dark : {false, true}) {
            if (dark) {
                QPalette colours = lines->palette();
                colours.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
                colours.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
                lines->setPalette(colours);
            }
            for (int step = 0; step < 3; ++step) {
                Step(w);
                for (int line = 0; line < lines->Count(); ++line) {
                    QLabel label(lines->LineText(line));
                    label.setFont(lines->font());
                    label.setPalette(lines->LineColours(line));
                    label.setAutoFillBackground(true);
                    label.resize(lines->LineRect(line).size());
                    const QImage expected = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
                    for (int showing = 0; showing < 3; ++showing) {  // in place, into the store, from it
                        const QImage painted = lines->grab(lines->LineRect(line)).toImage();
                        QVERIFY2(painted.convertToFormat(QImage::Format_RGB32) == expected,
                                 qPrintable(QString("dark %1, step %2: %3")
                                                .arg(dark)
                                                .arg(step)
                                                .arg(lines->LineText(line))));
                    }
                }
            }
        }
    }

    // The count of the status line looks as a label of its text does, its
    // head copied from the kept picture as the number grows past a digit.
    void countPaintsAsALabel() {
        vorn::WorkbenchWindow* w = Loaded();
        auto* count = w->findChild<QLabel*>("CountStatus");
        for (int step = 0; step < 11; ++step) {
            QLabel label(count->text());
            label.setFont(count->font());
            label.setPalette(count->palette());
            label.resize(count->size());
            const QImage expected = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int showing = 0; showing < 2; ++showing)
                QVERIFY2(count->grab().toImage().convertToFormat(QImage::Format_RGB32) == expected,
                         qPrintable(count->text()));
            Step(w);
        }
        QCOMPARE(count->text(), QString("Выполнено команд: 11"));
    }

    void everyStepLeavesTheWorkbenchPaintedAsNew() {
        vorn::WorkbenchWindow* w = Loaded();
        QTableView* listing = Listing(w);
        listing->scrollTo(listing->model()->index(16, 0), QAbstractItemView::PositionAtTop);
        for (int step = 0; step < 4; ++step) {
            Step(w);
            QVERIFY2(ShowsWhatItWouldPaint(*w), qPrintable(QString::number(step)));
        }
        w->findChild<QAction*>("StepBackAction")->trigger();
        QVERIFY(ShowsWhatItWouldPaint(*w));
        w->Editor()->GoTo(6, 1);  // ST R2, TO: a breakpoint at cell 17
        w->findChild<QAction*>("BreakpointAction")->trigger();
        QVERIFY(ShowsWhatItWouldPaint(*w));
        Step(w);
        QVERIFY(ShowsWhatItWouldPaint(*w));
    }

    // Steps whose SAK lines lie far apart in view, and out of view, so that
    // the editor scrolls down and, stepping back, up.
    void stepsThatScrollTheEditorLeaveItPaintedAsNew() {
        Session().WriteFile("far.vasm", QByteArray::fromStdString(FarApartSource()));
        vorn::WorkbenchWindow* w = Form1().OpenWorkbench("far.vasm");
        w->findChild<QAction*>("AssembleAction")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QScrollBar* bar = w->Editor()->verticalScrollBar();
        QSet<int> scrolledTo{bar->value()};
        for (int step = 0; step < 8; ++step) {
            Step(w);
            scrolledTo.insert(bar->value());
            QVERIFY2(ShowsWhatItWouldPaint(*w), qPrintable(QString("step %1").arg(step)));
        }
        for (int step = 0; step < 4; ++step) {
            w->findChild<QAction*>("StepBackAction")->trigger();
            QVERIFY2(ShowsWhatItWouldPaint(*w), qPrintable(QString("back %1").arg(step)));
        }
        QVERIFY2(scrolledTo.size() > 2, "the editor never scrolled");
    }

    // A loop stepped round until its lines show from kept pictures, and then
    // each change that a kept picture must give way to: an error's mark, a
    // selection, a breakpoint, a letter of a line and its undoing, the dark
    // colours.
    void keptLinesGiveWayToChanges() {
        Session().WriteFile("loop.vasm", kLoopSource);
        vorn::WorkbenchWindow* w = Form1().OpenWorkbench("loop.vasm");
        w->findChild<QAction*>("AssembleAction")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        vorn::SourceEditor* editor = w->Editor();
        const auto round = [&](const char* what) {
            for (int step = 0; step < 3; ++step) {
                Step(w);
                QVERIFY2(ShowsWhatItWouldPaint(*editor), what);
            }
        };
        for (int turn = 0; turn < 4; ++turn) round("the loop");
        QVERIFY2(editor->KeptPictures() > 0, "no line shows from a kept picture");
        const auto lineCursor = [&](int line) {
            return QTextCursor(editor->document()->findBlockByNumber(line - 1));
        };
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"an error's mark",
             [&] {
                 editor->SetMarks({{5, 9, QStringLiteral("ошибка"), false}});
             }},
            {"a selection over a line",
             [&] {
                 QTextCursor selection = lineCursor(5);
                 selection.setPosition(lineCursor(6).position(), QTextCursor::KeepAnchor);
                 editor->setTextCursor(selection);
             }},
            {"a breakpoint",
             [&] {
                 editor->GoTo(6, 1);
                 w->findChild<QAction*>("BreakpointAction")->trigger();
             }},
            {"a letter of a line",
             [&] {
                 QTextCursor letter = lineCursor(4);
                 letter.movePosition(QTextCursor::EndOfBlock);
                 letter.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
                 letter.insertText(QStringLiteral("я"));
             }},
            {"the letter undone", [&] { editor->undo(); }},
            {"the dark colours",
             [&] {
                 QPalette colours = w->palette();
                 colours.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
                 colours.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
                 w->setPalette(colours);
             }},
        };
        for (const auto& [what, change] : changes) {
            change();
            QVERIFY2(ShowsWhatItWouldPaint(*editor), what);
            round(what);
        }
    }

private:
    // A loop of three instructions on lines 4 to 6.
    static constexpr char kLoopSource[] =
        ".START MAIN\n.ORG 8\nMAIN:   LD R1, ONE\nLOOP:   ADD R1, ONE   ; ещё\n        ST R1, SUM\n"
        "        JMP LOOP\nONE:    .WORD 1\nSUM:    .WORD 0\n";

    // Additions one after another, ten comment lines apart and then forty.
    static std::string FarApartSource() {
        std::string source = ".START MAIN\n.ORG 8\nMAIN:   LD R1, ONE\n";
        for (int gap : {10, 10, 40, 40, 40, 10, 40}) {
            for (int i = 0; i < gap; ++i) source += "; пояснение " + std::to_string(i) + "\n";
            source += "        ADD R1, ONE   ; ещё одна\n";
        }
        return source + "        HLT\nONE:    .WORD 1\n";
    }
};

int main(int argc, char** argv) {
    vorn::Application app(argc, argv);
    UiWorkbenchPaintingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_workbench_painting_test.moc"
