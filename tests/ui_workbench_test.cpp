// The workbench: the editor and its marks, the files, the one key that
// assembles and loads, debugging in the source lines, the recovery file.
#include <QAccessible>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/text/memory_text.h"
#include "tests/support/listing_actions.h"
#include "tests/support/sample_source.h"
#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/change_mark.h"
#include "ui/workbench/recovery.h"
#include "ui/workbench/register_lines_view.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace {

using vorn::test_support::kCellCopySource;

// The contrast of two colours as the accessibility guidelines reckon it,
// from 1 (the same) to 21 (black on white).
double Luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as a desktop's dark theme gives it.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x2D, 0x2D, 0x30), base(0x1E, 0x1E, 0x1E), text(0xE6, 0xE6, 0xE6);
    for (const auto& [role, colour] : {std::pair{QPalette::Window, window},
                                       {QPalette::WindowText, text},
                                       {QPalette::Base, base},
                                       {QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A)},
                                       {QPalette::Text, text},
                                       {QPalette::Button, QColor(0x3C, 0x3C, 0x3C)},
                                       {QPalette::ButtonText, text},
                                       {QPalette::Highlight, QColor(0x2F, 0x65, 0xCA)},
                                       {QPalette::HighlightedText, QColor(Qt::white)},
                                       {QPalette::ToolTipBase, window},
                                       {QPalette::ToolTipText, text}})
        dark.setColor(role, colour);
    return dark;
}

QString Read(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class UiWorkbenchTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    vorn::WorkbenchWindow* Open(const QString& file = QString()) {
        vorn::WorkbenchWindow* workbench = Form1().OpenWorkbench(file);
        return workbench;
    }
    vorn::SourceEditor* Editor(vorn::WorkbenchWindow* w) { return w->Editor(); }
    QAction* Action(vorn::WorkbenchWindow* w, const char* name) {
        auto* action = w->findChild<QAction*>(name);
        if (action == nullptr) qFatal("no action %s", name);
        return action;
    }
    QString Status(vorn::WorkbenchWindow* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }
    vorn::WorkbenchWindow* Loaded() {
        Session().WriteFile("copy.vasm", kCellCopySource);
        vorn::WorkbenchWindow* w = Open("copy.vasm");
        Action(w, "AssembleAction")->trigger();
        return w;
    }
    // The keys go to the workbench's editor, as when the student types.
    void Activate(vorn::WorkbenchWindow* w) {
        w->activateWindow();
        Editor(w)->setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
    }
    void ClickMargin(vorn::WorkbenchWindow* w, int line) {
        vorn::SourceEditor* editor = Editor(w);
        const QTextBlock block = editor->document()->findBlockByNumber(line - 1);
        const int y = editor->cursorRect(QTextCursor(block)).center().y();
        QWidget* margin = nullptr;
        for (QWidget* child : editor->findChildren<QWidget*>())
            if (child->accessibleName() == "Номера строк и точки останова") margin = child;
        QVERIFY(margin != nullptr);
        QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(5, y));
    }

private slots:
    void initTestCase() { vorn::DropRecoveryText(); }
    // The program ends first: closing it keeps the unsaved text for the next
    // start, which the next case must not find.
    void cleanup() {
        EndSession();
        vorn::DropRecoveryText();
    }

    // After a pause in typing every error and warning is marked at its line
    // and column and listed below; a click on the list goes there.
    void typingMarksErrorsAndWarnings() {
        vorn::WorkbenchWindow* w = Open();
        Editor(w)->setPlainText(".ORG 8\nLD R1, #5\nHLT\n");
        QTRY_COMPARE(Editor(w)->Marks().size(), std::size_t{1});
        const vorn::SourceMark error = Editor(w)->Marks()[0];
        QCOMPARE(error.line, 2);
        QCOMPARE(error.column, 8);
        QVERIFY(!error.warning);
        QVERIFY(error.message.contains("непосредственных операндов нет"));
        auto* messages = w->findChild<QListWidget*>("SourceMessages");
        QCOMPARE(messages->count(), 1);
        Editor(w)->GoTo(1, 1);
        QTest::mouseClick(messages->viewport(), Qt::LeftButton, {},
                          messages->visualItemRect(messages->item(0)).center());
        QCOMPARE(Editor(w)->textCursor().blockNumber(), 1);
        QCOMPARE(Editor(w)->textCursor().positionInBlock(), 7);
        // Mended, the error goes; the warning of a program without .START stays.
        Editor(w)->setPlainText(".ORG 8\nLD R1, FIVE\nHLT\nFIVE: .WORD 5\n");
        QTRY_VERIFY(!Editor(w)->Marks().empty() && Editor(w)->Marks()[0].warning);
        QCOMPARE(Editor(w)->Marks().size(), std::size_t{1});
        QCOMPARE(Editor(w)->Marks()[0].line, 2);
        QVERIFY(messages->item(0)->text().contains("предупреждение: нет .START"));
    }

    // One key saves the source, writes the test file beside it and loads it,
    // as the main window's menu entry does.
    void assembleKeySavesWritesAndLoads() {
        Session().WriteFile("copy.vasm", kCellCopySource);
        vorn::WorkbenchWindow* w = Open("copy.vasm");
        QVERIFY(vorn::test_support::WaitForActive(w));
        QVERIFY(w->windowTitle().startsWith("copy.vasm"));
        Editor(w)->moveCursor(QTextCursor::End);
        QTest::keyClicks(Editor(w), "; end");
        QTest::keyClick(Editor(w), Qt::Key_Return);
        QVERIFY(w->windowTitle().startsWith("*copy.vasm"));
        Activate(w);
        QTest::keyClick(Editor(w), Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(Read("copy.vasm"), QString(kCellCopySource) + "; end\n");
        QVERIFY(w->windowTitle().startsWith("copy.vasm"));
        QVERIFY(Read("copy.dat").contains("MAIN:  LD R2, FROM"));
        QCOMPARE(Form1().State().Memory[41], 0);
        QCOMPARE(Form1().State().Memory[40], -7);
        QCOMPARE(Form1().State().SAK, 16);
        QVERIFY(Session().Control<QPushButton>("Button2")->isEnabled());
        QCOMPARE(Status(w, "LoadedFileStatus"), QString("Загружен: copy.dat"));
        QCOMPARE(Status(w, "SakStatus"), QString("SAK = 10 (16)"));
        // A source with errors loads nothing and marks them.
        const auto before = Form1().State().Memory;
        QTextCursor all(Editor(w)->document());
        all.select(QTextCursor::Document);
        all.insertText(".ORG 16\nLD R3, 5\n");
        Action(w, "AssembleAction")->trigger();
        QCOMPARE(Editor(w)->Marks().size(), std::size_t{1});
        QCOMPARE(Editor(w)->textCursor().blockNumber(), 1);
        QVERIFY(Form1().State().Memory == before);
        QVERIFY(Read("copy.dat").contains("MAIN:  LD R2, FROM"));
    }

    // The line of the instruction at SAK is marked as the program steps on
    // and back; breakpoints set in the margin are the emulator's and stop
    // Run.
    void steppingFollowsTheSourceLines() {
        vorn::WorkbenchWindow* w = Loaded();
        Activate(w);
        QCOMPARE(Editor(w)->ExecutionLine(), std::optional<int>(5));
        QTest::keyClick(Editor(w), Qt::Key_F8);
        QCOMPARE(Editor(w)->ExecutionLine(), std::optional<int>(6));
        QCOMPARE(Status(w, "CountStatus"), QString("Выполнено команд: 1"));
        QTest::keyClick(Editor(w), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(Editor(w)->ExecutionLine(), std::optional<int>(5));
        ClickMargin(w, 7);
        QCOMPARE(Editor(w)->BreakpointLines(), std::set<int>{7});
        QTest::keyClick(Editor(w), Qt::Key_F9);
        QCOMPARE(Editor(w)->ExecutionLine(), std::optional<int>(7));
        QCOMPARE(Form1().State().Memory[41], -7);
        QVERIFY(Status(w, "StopStatus").contains("точка останова"));
        // The listing names the source line; the watch list the labels.
        auto* watch = w->findChild<QTableWidget*>("WorkbenchWatch");
        QCOMPARE(watch->rowCount(), 3);
        QCOMPARE(watch->item(2, 0)->text(), QString("TO (41)"));
        QCOMPARE(watch->item(2, 1)->text(), QString("-7"));
        QCOMPARE(watch->item(2, 2)->text(), QString("177771"));
        QCOMPARE(watch->item(2, 3)->text(), QString("FFF9"));
        ClickMargin(w, 7);
        QVERIFY(Editor(w)->BreakpointLines().empty());
    }

    // The docks change the machine as the debugger does: a word typed in
    // place in the listing (a number or an instruction, an error kept at the
    // editor), a register in its field; step back undoes both. The context
    // menu of a cell sets a watchpoint, which Run stops at and the margin and
    // the listing mark, and goes back to the cell's last writer.
    void docksEditTheMachineAndWatchCells() {
        vorn::WorkbenchWindow* w = Loaded();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* listing = w->findChild<QTableView*>("WorkbenchListing");
        const auto text = [listing](int row, int column) {
            return listing->model()->index(row, column).data().toString();
        };
        QCOMPARE(text(40, 3), QString("FROM:  .WORD -7"));
        vorn::test_support::TypeInPlace(*listing, 40, 2, "012");
        QTRY_COMPARE(int{Form1().State().Memory[40]}, 10);
        QCOMPARE(text(40, 2), QString("000012"));
        QVERIFY(text(40, 3) != "FROM:  .WORD -7");  // no longer the word of its line
        vorn::test_support::TypeInPlace(*listing, 41, 3, "LD R3, 5");
        auto* editor = listing->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr && editor->isVisible());
        QVERIFY2(!editor->toolTip().isEmpty(), "the error stands at the editor");
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(listing->findChildren<QLineEdit*>().isEmpty());
        QCOMPARE(int{Form1().State().Memory[41]}, 0);
        auto* r1 = w->findChild<QLineEdit*>("R1Edit");
        QVERIFY(r1 != nullptr);
        r1->setFocus();
        r1->selectAll();
        QTest::keyClicks(r1, "-0177");
        QTest::keyClick(r1, Qt::Key_Return);
        QCOMPARE(int{Form1().State().R[0]}, -127);
        Action(w, "StepBackAction")->trigger();
        QCOMPARE(int{Form1().State().R[0]}, 0);
        Action(w, "StepBackAction")->trigger();
        QCOMPARE(int{Form1().State().Memory[40]}, -7);
        QCOMPARE(text(40, 3), QString("FROM:  .WORD -7"));

        QVERIFY(vorn::test_support::ChooseFromContextMenu(*listing, 41, "Остановиться при записи"));
        QVERIFY(text(41, 0).contains(QChar(0x25C6)));
        QCOMPARE(Editor(w)->WatchLines(), std::set<int>{10});
        Action(w, "RunAction")->trigger();
        QCOMPARE(int{Form1().State().SAK}, 18);
        QCOMPARE(Status(w, "StopStatus"),
                 QString("Останов: запись в ячейку 29 (41) командой из ячейки 11 (17)"));
        QVERIFY(vorn::test_support::ChooseFromContextMenu(*listing, 41, "Назад к записи в ячейку"));
        QCOMPARE(int{Form1().State().SAK}, 17);
        QCOMPARE(int{Form1().State().Memory[41]}, 0);
        QVERIFY(vorn::test_support::ChooseFromContextMenu(*listing, 40, "Назад к записи в ячейку"));
        QCOMPARE(Status(w, "StopStatus"), QString("В истории нет команды, которая записала ячейку 28 (40)."));
        QCOMPARE(int{Form1().State().SAK}, 17);
        QVERIFY(vorn::test_support::ChooseFromContextMenu(*listing, 41, "Остановиться при записи"));
        QVERIFY(Editor(w)->WatchLines().empty());
    }

    // The longest texts the registers show fit their lines, which stand as
    // one block of one width, measured in the font they are painted in (a
    // line a third wider than its text repaints a third more at each Step);
    // the fields above stand no wider.
    void registerLinesHoldTheLongestValues() {
        vorn::WorkbenchWindow* w = Loaded();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* r1 = w->findChild<QLineEdit*>("R1Edit");
        r1->setFocus();
        r1->selectAll();
        QTest::keyClicks(r1, "-32768");
        QTest::keyClick(r1, Qt::Key_Return);
        QCOMPARE(int{Form1().State().R[0]}, -32768);
        const auto* lines = w->findChild<vorn::RegisterLinesView*>("WorkbenchRegisterLines");
        QCOMPARE(lines->Count(), 9);
        int longest = 0;
        for (int line = 0; line < lines->Count(); ++line) {
            const QRect place = lines->LineRect(line);
            QVERIFY2(lines->fontMetrics().horizontalAdvance(lines->LineText(line)) <= place.width(),
                     qPrintable(lines->LineText(line)));
            QCOMPARE(place.width(), lines->LineRect(0).width());
            QCOMPARE(place.height(), lines->fontMetrics().height());
            QVERIFY(lines->rect().contains(place));
            longest = std::max(longest, lines->fontMetrics().horizontalAdvance(lines->LineText(line)));
        }
        QVERIFY(lines->width() <= longest + 2 * lines->fontMetrics().averageCharWidth());
        const QWidget* pane = lines->parentWidget();
        for (const QLineEdit* field : pane->findChildren<QLineEdit*>())
            QVERIFY2(field->mapTo(pane, field->rect().topRight()).x() <= lines->geometry().right(),
                     qPrintable(field->objectName()));
    }

    // To assistive technology each register line is a text of its own, named
    // by what it shows, at its place, and follows each command.
    void registerLinesReadAsTexts() {
        vorn::WorkbenchWindow* w = Loaded();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* lines = w->findChild<vorn::RegisterLinesView*>("WorkbenchRegisterLines");
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(lines);
        QCOMPARE(view->text(QAccessible::Name), QString("Строки регистров"));
        QCOMPARE(view->childCount(), 9);
        for (const int steps : {0, 1}) {
            if (steps > 0) w->findChild<QAction*>("StepAction")->trigger();
            const vorn::RegisterTexts texts = vorn::RegisterLines(Form1().State());
            for (int line = 0; line < 9; ++line) {
                QAccessibleInterface* text = view->child(line);
                QCOMPARE(text->role(), QAccessible::StaticText);
                QCOMPARE(text->text(QAccessible::Name), QString::fromStdString(texts[std::size_t(line)]));
                QCOMPARE(view->indexOfChild(text), line);
                QCOMPARE(text->parent(), view);
                const QRect place = text->rect();
                QCOMPARE(view->childAt(place.center().x(), place.center().y()), text);
            }
        }
    }

    // The context menu acts on the cell clicked, even where choosing its row
    // scrolls the listing: here, the first time, to bring the row into view.
    void cellMenuEditsTheCellClicked() {
        vorn::WorkbenchWindow* w = Loaded();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* listing = w->findChild<QTableView*>("WorkbenchListing");
        QVERIFY(vorn::test_support::ChooseFromContextMenu(*listing, 41, "Изменить слово"));
        auto* editor = listing->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QVERIFY(listing->visualRect(listing->model()->index(41, 2)).contains(editor->geometry().center()));
    }

    void commentFindAndReplace() {
        vorn::WorkbenchWindow* w = Open();
        Editor(w)->setPlainText("HLT\n  LD R1, 5\nHLT\n");
        QTextCursor cursor(Editor(w)->document());
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        Editor(w)->setTextCursor(cursor);
        Action(w, "CommentAction")->trigger();
        QCOMPARE(Editor(w)->toPlainText(), QString("; HLT\n;   LD R1, 5\nHLT\n"));
        Action(w, "UncommentAction")->trigger();
        QCOMPARE(Editor(w)->toPlainText(), QString("HLT\n  LD R1, 5\nHLT\n"));
        Action(w, "UndoAction")->trigger();
        QCOMPARE(Editor(w)->toPlainText(), QString("; HLT\n;   LD R1, 5\nHLT\n"));
        Action(w, "RedoAction")->trigger();
        Action(w, "ReplaceAction")->trigger();
        w->findChild<QLineEdit*>("FindText")->setText("hlt");
        w->findChild<QLineEdit*>("ReplaceText")->setText("RET");
        for (QPushButton* button : w->findChildren<QPushButton*>())
            if (button->text() == "Заменить все") button->click();
        QCOMPARE(Editor(w)->toPlainText(), QString("RET\n  LD R1, 5\nRET\n"));
    }

    // Closing with unsaved changes asks; Cancel keeps the window open.
    void closingWithChangesAsks() {
        vorn::WorkbenchWindow* w = Open();
        QTest::keyClicks(Editor(w), "HLT");
        auto cancelled = Answer<QMessageBox>("Рабочее место", [](QMessageBox* box) {
            QVERIFY(box->text().contains("Сохранить изменения"));
            box->button(QMessageBox::Cancel)->click();
        });
        w->close();
        QVERIFY(*cancelled);
        QVERIFY(w->isVisible());
        auto dropped = Answer<QMessageBox>(
            "Рабочее место", [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
        w->close();
        QVERIFY(*dropped);
        QVERIFY(!w->isVisible());
        QVERIFY(!vorn::KeptRecoveryText());
    }

    // Unsaved text goes to the recovery file, every character, and comes
    // back from the «Восстановление» box.
    void unsavedTextIsKeptAndOfferedBack() {
        Session().WriteFile("copy.vasm", kCellCopySource);
        vorn::WorkbenchWindow* w = Open("copy.vasm");
        const QString typed = QString(kCellCopySource) + "\tHLT ; ёЖ\r\n  \n";
        Editor(w)->setPlainText(typed);
        Editor(w)->document()->setModified(true);
        QTest::keyClicks(Editor(w), "X");
        const QString expected = Editor(w)->toPlainText();
        QTRY_VERIFY_WITH_TIMEOUT(vorn::KeptRecoveryText() && vorn::KeptRecoveryText()->text == expected,
                                 20000);
        QCOMPARE(vorn::KeptRecoveryText()->fileName, QDir::current().absoluteFilePath("copy.vasm"));
        Editor(w)->setPlainText("");
        auto restored = Answer<QMessageBox>("Восстановление",
                                            [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        vorn::OfferRecovery(Form1());
        QTRY_VERIFY(*restored);
        QCOMPARE(Editor(w)->toPlainText(), expected);
        QVERIFY(w->windowTitle().startsWith("*copy.vasm"));
        // Saved, the recovery file goes.
        QVERIFY(w->Save());
        QVERIFY(!vorn::KeptRecoveryText());
    }

    // Under a light and a dark palette every text of the editor, its
    // colours, its line marks and the change marks of the docks reads well:
    // text at least 4.5 times as bright or dark as what lies behind it,
    // marks drawn over the text at least 3 times.
    // The dark palette comes before the window opens, as a desktop's theme
    // does, or while it is open, when the desktop changes its theme.
    void textsAndMarksReadWellUnderLightAndDarkPalettes_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("whileOpen");
        QTest::addRow("light") << false << false;
        QTest::addRow("dark") << true << false;
        QTest::addRow("dark while open") << true << true;
    }
    void textsAndMarksReadWellUnderLightAndDarkPalettes() {
        QFETCH(bool, dark);
        QFETCH(bool, whileOpen);
        const QPalette before = QApplication::palette();
        if (dark && !whileOpen) QApplication::setPalette(DarkPalette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        vorn::WorkbenchWindow* w = Loaded();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (whileOpen) {
            QApplication::setPalette(DarkPalette());  // it reaches the widgets by posted events
            QTRY_VERIFY(
                w->findChild<QTableView*>("WorkbenchListing")->palette().color(QPalette::Base).lightness() <
                128);
        }
        // The palette reaches every dock, its tables and its fields.
        for (const QDockWidget* dock : w->findChildren<QDockWidget*>()) {
            for (const QWidget* part : dock->findChildren<QWidget*>()) {
                if (qobject_cast<const QAbstractScrollArea*>(part) == nullptr &&
                    qobject_cast<const QLineEdit*>(part) == nullptr)
                    continue;
                const QColor base = part->palette().color(QPalette::Base);
                if (base == vorn::ChangeMarkColour()) continue;  // a changed register's mark
                QVERIFY2((base.lightness() < 128) == dark,
                         qPrintable(dock->objectName() + " " + part->objectName()));
            }
        }
        Editor(w)->moveCursor(QTextCursor::End);
        Editor(w)->insertPlainText("       LD R3, 5 ; ошибка\n       HLT\n");
        w->CheckNow();
        Action(w, "StepAction")->trigger();
        Action(w, "StepAction")->trigger();  // ST R2, TO: a cell and registers changed
        QCOMPARE(Editor(w)->palette().color(QPalette::Base).lightness() < 128, dark);

        const QPalette colours = Editor(w)->palette();
        std::vector<QColor> backgrounds{colours.color(QPalette::Base), Editor(w)->ExecutionLineColour()};
        for (const QTextEdit::ExtraSelection& selection : Editor(w)->extraSelections()) {
            if (selection.format.hasProperty(QTextFormat::BackgroundBrush))
                backgrounds.push_back(selection.format.background().color());
            if (selection.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                QVERIFY2(Contrast(selection.format.underlineColor(), colours.color(QPalette::Base)) >= 3,
                         qPrintable(selection.format.underlineColor().name()));
        }
        QVERIFY(backgrounds.size() >= 3);  // the current line and SAK's line
        std::vector<QColor> texts{colours.color(QPalette::Text)};
        for (QTextBlock block = Editor(w)->document()->begin(); block.isValid(); block = block.next())
            for (const QTextLayout::FormatRange& range : block.layout()->formats())
                if (range.format.hasProperty(QTextFormat::ForegroundBrush))
                    texts.push_back(range.format.foreground().color());
        QVERIFY(texts.size() > 10);
        for (const QColor& text : texts)
            for (const QColor& back : backgrounds)
                QVERIFY2(Contrast(text, back) >= 4.5, qPrintable(text.name() + " on " + back.name()));

        // The listing's changed rows and marks, the watch list and the registers.
        auto* listing = w->findChild<QTableView*>("WorkbenchListing");
        const QColor listingText = listing->palette().color(QPalette::Text);
        const QColor listingBase = listing->palette().color(QPalette::Base);
        Action(w, "BreakpointAction")->trigger();
        int changedRows = 0;
        for (int row = 0; row < 256; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QModelIndex index = listing->model()->index(row, column);
                const QVariant back = index.data(Qt::BackgroundRole);
                const QVariant fore = index.data(Qt::ForegroundRole);
                const QColor b = back.isValid() ? back.value<QBrush>().color() : listingBase;
                const QColor f = fore.isValid() ? fore.value<QBrush>().color() : listingText;
                QVERIFY2(Contrast(f, b) >= (column == 0 ? 3 : 4.5),
                         qPrintable(QString("row %1: %2 on %3").arg(row).arg(f.name(), b.name())));
                changedRows += back.isValid() && column == 0;
            }
        }
        QVERIFY(changedRows >= 1);
        auto* watch = w->findChild<QTableWidget*>("WorkbenchWatch");
        for (int row = 0; row < watch->rowCount(); ++row) {
            const QTableWidgetItem* item = watch->item(row, 1);
            const QColor b = item->background().style() == Qt::NoBrush
                                 ? watch->palette().color(QPalette::Base)
                                 : item->background().color();
            const QColor f = item->foreground().style() == Qt::NoBrush
                                 ? watch->palette().color(QPalette::Text)
                                 : item->foreground().color();
            QVERIFY2(Contrast(f, b) >= 4.5, qPrintable(f.name() + " on " + b.name()));
        }
        auto* registers = w->findChild<QWidget*>("WorkbenchRegisters");
        int markedFields = 0;
        for (const QLineEdit* field : registers->findChildren<QLineEdit*>()) {
            const QPalette p = field->palette();
            QVERIFY2(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)) >= 4.5,
                     qPrintable(field->objectName()));
            markedFields += p.color(QPalette::Base) == vorn::ChangeMarkColour();
        }
        QVERIFY(markedFields >= 1);
        const auto* lines = registers->findChild<vorn::RegisterLinesView*>();
        int markedLines = 0;
        for (int line = 0; line < lines->Count(); ++line) {
            const QPalette p = lines->LineColours(line);
            QVERIFY2(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)) >= 4.5,
                     qPrintable(lines->LineText(line)));
            markedLines += p.color(QPalette::Window) == vorn::ChangeMarkColour();
        }
        QVERIFY(markedLines >= 1);
    }

    void killedProgramLosesNoTypedText();
};

namespace {

// The typed text of the killed program: every kind of character a student
// may type.
const QString kTyped = QStringLiteral("; сумма\n\tLD R1, X ; ёЖ «»\n  \nX: .WORD 5\n\n");

// The child that is killed: the program's windows, the workbench with the
// text typed into it character by character; once the recovery file holds
// it, says so and waits to be killed.
int TypeAndWait(const QString& source) {
    vorn::ProgramWindows windows(*vorn::Application::Current());
    windows.Show();
    vorn::WorkbenchWindow* workbench = windows.form1.OpenWorkbench(source);
    QTextCursor cursor(workbench->Editor()->document());
    cursor.movePosition(QTextCursor::End);
    for (const QChar c : kTyped) {
        cursor.insertText(QString(c));
        QApplication::processEvents();
    }
    const QString expected = workbench->Editor()->toPlainText();
    if (!vorn::test_support::WaitUntil(
            [&] { return vorn::KeptRecoveryText() && vorn::KeptRecoveryText()->text == expected; })) {
        return 1;
    }
    std::printf("kept\n");
    std::fflush(stdout);
    return vorn::Application::exec();
}

// The next start: the program's windows and the offer; yes, and the
// workbench's text goes to stdout.
int OfferAndPrint() {
    vorn::ProgramWindows windows(*vorn::Application::Current());
    windows.Show();
    QObject polls;
    auto answered = vorn::test_support::AnswerModal<QMessageBox>(
        &polls, "Восстановление", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    vorn::OfferRecovery(windows.form1);
    if (!vorn::test_support::WaitUntil([&] { return *answered; })) return 1;
    const QByteArray text = windows.form1.OpenWorkbench()->Editor()->toPlainText().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
}

}  // namespace

// Killed with SIGKILL while the text is unsaved, the program loses nothing:
// the next start offers back every character.
void UiWorkbenchTest::killedProgramLosesNoTypedText() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    Session().WriteFile("task.vasm", "; задача\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", data.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess typing;
    typing.setProcessEnvironment(environment);
    typing.start(QCoreApplication::applicationFilePath(),
                 {"--type-and-wait", QDir::current().absoluteFilePath("task.vasm")});
    QVERIFY(typing.waitForStarted());
    while (!typing.canReadLine()) QVERIFY2(typing.waitForReadyRead(120000), "the child kept nothing");
    QCOMPARE(typing.readLine(), QByteArray("kept\n"));
    typing.kill();
    QVERIFY(typing.waitForFinished());
    QCOMPARE(typing.exitStatus(), QProcess::CrashExit);
    QCOMPARE(Read("task.vasm"), QString("; задача\n"));
    QProcess restoring;
    restoring.setProcessEnvironment(environment);
    restoring.start(QCoreApplication::applicationFilePath(), {"--offer-and-print"});
    QVERIFY(restoring.waitForFinished(120000));
    QCOMPARE(restoring.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(restoring.readAllStandardOutput()), "; задача\n" + kTyped);
}

int main(int argc, char* argv[]) {
    if (argc >= 2 && (std::string_view(argv[1]) == "--type-and-wait" ||
                      std::string_view(argv[1]) == "--offer-and-print")) {
        vorn::Application app(argc, argv);
        return std::string_view(argv[1]) == "--offer-and-print"
                   ? OfferAndPrint()
                   : TypeAndWait(QString::fromLocal8Bit(argv[2]));
    }
    vorn::Application app(argc, argv);
    UiWorkbenchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_workbench_test.moc"
