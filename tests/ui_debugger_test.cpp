// The Отладка menu and the debugger window on the real forms: the menu and
// its shortcuts, the debugger window, breakpoints, the marks of what the last
// command changed, step back, run to the cursor, the animated run and the
// commands that stop it.
#include <QAction>
#include <QBrush>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "tests/support/answer_modal.h"
#include "tests/support/listing_actions.h"
#include "tests/support/program_session.h"
#include "ui/application.h"
#include "ui/change_mark.h"
#include "ui/machine_requests.h"
#include "ui/program_windows.h"

namespace {

// Cell 8 loads R1 from cell 12, cell 9 stores it into cell 13, cell 10 halts.
const char kCopyProgram[] = "SA 8\n010014\n020015\n0\n0\n777\nRA 8\n";
// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts.
const char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";

const QStringList kDebugEntries = {"StepBackEntry",   "RunToCursorEntry",      "AnimateEntry",
                                   "BreakpointEntry", "ClearBreakpointsEntry", "DebuggerEntry"};
const QString kBreakpointMark = QStringLiteral("\u25CF");
const QString kSakMark = QStringLiteral("\u25B6");
const QString kWatchMark = QStringLiteral("\u25C6");

}  // namespace

class UiDebuggerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vorn::test_support::ProgramSession> session_;

    vorn::TForm1& Form1() { return session_->Form1(); }
    vorn::TForm2& Form2() { return session_->Windows().form2; }
    vorn::DebuggerWindow& Debugger() { return session_->Windows().Debugger(); }
    QAction* Entry(const QString& name) { return session_->Control<QAction>(name); }
    QTableView* Listing() { return Debugger().findChild<QTableView*>("ListingGrid"); }
    QString ListingText(int row, int column) {
        return Listing()->model()->index(row, column).data().toString();
    }
    // The instruction column of a row of the recent instructions, the newest first.
    QString RecentText(int row) {
        return Debugger().findChild<QTableView*>("RecentGrid")->model()->index(row, 2).data().toString();
    }
    QString StopLine() { return Debugger().findChild<QLabel*>("RunStopLabel")->text(); }
    bool Animating() { return Entry("AnimateEntry")->isChecked(); }
    bool GridMarked(int row) {
        return session_->Grid()->model()->index(row, 3).data(Qt::BackgroundRole).isValid();
    }
    bool ListingMarked(int row) {
        return Listing()->model()->index(row, 2).data(Qt::BackgroundRole).isValid();
    }
    // The register lines by register, in the order of the window: RA, PC,
    // SAK, RS, RK, R1, R2, RP, and the flags line.
    QList<bool> MarkedLines() {
        QList<bool> marked;
        for (const char* name : {"Label10", "Label18", "Label11", "Label12", "Label13", "Label14", "Label15",
                                 "Label16", "Label17"}) {
            marked << Form2().findChild<QLabel*>(name)->autoFillBackground();
        }
        return marked;
    }
    void SelectListingRow(int row) {
        Listing()->selectionModel()->setCurrentIndex(
            Listing()->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void ShowDebugger() {
        Entry("DebuggerEntry")->trigger();
        QVERIFY(vorn::test_support::WaitForExposed(&Debugger()));
    }
    // A double-click as the user makes it: a click, then the second press.
    void DoubleClick(const QPoint& at) {
        QTest::mouseClick(Listing()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Listing()->viewport(), Qt::LeftButton, {}, at);
    }
    // The animated run's next step is due: its timer goes.
    bool AnimationStepDue() {
        auto* timer = Form1().findChild<QTimer*>("AnimationTimer");
        return timer == nullptr || timer->isActive();
    }
    void SetSpeed(int speed) { Debugger().findChild<QSpinBox*>("SpeedEdit")->setValue(speed); }

private slots:
    void init() {
        session_ = std::make_unique<vorn::test_support::ProgramSession>();
        QVERIFY(session_->HasFolder());
        QVERIFY(vorn::test_support::WaitForActive(&Form1()));
    }
    void cleanup() { session_.reset(); }

    void menuStandsBetweenMemoryAndHelpWithItsShortcuts() {
        QStringList titles;
        QMenuBar* bar = Form1().menuBar();
        for (QAction* top : bar->actions()) {
            titles << top->text();
            // Every top-level entry stays on the bar of the narrow window.
            QVERIFY2(bar->actionGeometry(top).right() < bar->width(), qPrintable(top->text()));
            QVERIFY(!bar->actionGeometry(top).isEmpty());
        }
        QCOMPARE(titles, QStringList({"Файл", "Выполнение", "Память", "Отладка", "Справка"}));
        QCOMPARE(Form1().centralWidget()->size(), QSize(258, 186));
        const QStringList texts = {"Шаг назад",      "Выполнить до курсора",      "Анимация",
                                   "Точка останова", "Убрать все точки останова", "Окно отладчика"};
        const QStringList keys = {"Shift+F8", "F4", "Shift+F9", "Ctrl+F8", "Ctrl+Shift+F8", "Ctrl+F12"};
        QStringList shownTexts, shownKeys;
        for (const QString& name : kDebugEntries) {
            shownTexts << Entry(name)->text();
            shownKeys << Entry(name)->shortcut().toString();
            QVERIFY2(!Entry(name)->isEnabled(), qPrintable(name));
        }
        QCOMPARE(shownTexts, texts);
        QCOMPARE(shownKeys, keys);
        for (const char* name : {"N2", "N3", "N5", "N6", "N8", "N9", "N12"}) {
            QVERIFY2(Entry(name)->shortcut().isEmpty(), name);
        }
    }

    void loadSwitchesTheDebugCommandsWithTheProgramCommands() {
        session_->Load(kCopyProgram);
        for (const char* name : {"RunToCursorEntry", "AnimateEntry", "BreakpointEntry", "DebuggerEntry"})
            QVERIFY2(Entry(name)->isEnabled(), name);
        // Nothing to step back over, no breakpoint to clear.
        QVERIFY(!Entry("StepBackEntry")->isEnabled());
        QVERIFY(!Entry("ClearBreakpointsEntry")->isEnabled());
        Entry("BreakpointEntry")->trigger();
        QVERIFY(Entry("ClearBreakpointsEntry")->isEnabled());
        auto answered = vorn::test_support::AnswerModal<QMessageBox>(
            &Form1(), "Ошибка выполнения операции",
            [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        session_->Load("SA 8\n18\n");  // fails: the commands go off again
        QVERIFY(*answered);
        for (const QString& name : kDebugEntries) QVERIFY2(!Entry(name)->isEnabled(), qPrintable(name));
    }

    void debuggerWindowStartsHiddenAndItsCommandTogglesIt() {
        QVERIFY(!Debugger().isVisible());
        QCOMPARE(Debugger().windowTitle(), QString("Отладчик"));
        session_->Load(kCopyProgram);
        ShowDebugger();
        // It stands beside the main window, clear of it where the screen has room.
        if (Form1().frameGeometry().left() >= Debugger().frameGeometry().width()) {
            QVERIFY(!Debugger().frameGeometry().intersects(Form1().frameGeometry()));
        }
        Entry("DebuggerEntry")->trigger();
        QVERIFY(!Debugger().isVisible());
        Entry("DebuggerEntry")->trigger();
        Debugger().close();
        QVERIFY(!Debugger().isVisible());
        QVERIFY(Form1().isVisible());
        Entry("DebuggerEntry")->trigger();
        QVERIFY(Debugger().isVisible());
    }

    void listingShowsEveryCellWithTheMarkOfSak() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        QCOMPARE(Listing()->model()->rowCount(), 256);
        QCOMPARE(ListingText(8, 1), QString("08 (8)"));
        QCOMPARE(ListingText(8, 2), QString("010014"));
        QCOMPARE(ListingText(12, 2), QString("000777"));
        QCOMPARE(ListingText(255, 1), QString("FF (255)"));
        QCOMPARE(ListingText(8, 0), kSakMark);
        session_->Control<QPushButton>("Button3")->click();
        QCOMPARE(ListingText(8, 0), QString());
        QCOMPARE(ListingText(9, 0), kSakMark);
    }

    void breakpointsToggleByDoubleClickAndMenuAndGoAllAtOnce() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        // A double-click on row 10 sets its breakpoint, a second one clears it.
        const QModelIndex row10 = Listing()->model()->index(10, 2);
        Listing()->scrollTo(row10);
        const QPoint at = Listing()->visualRect(row10).center();
        DoubleClick(at);
        QCOMPARE(ListingText(10, 0), kBreakpointMark);
        QCOMPARE(Listing()->model()->index(10, 0).data(Qt::ForegroundRole).isValid(), true);
        DoubleClick(at);
        QCOMPARE(ListingText(10, 0), QString());
        // The menu entry toggles the selected row's; the cell at SAK shows both marks.
        SelectListingRow(8);
        Entry("BreakpointEntry")->trigger();
        SelectListingRow(11);
        Entry("BreakpointEntry")->trigger();
        QCOMPARE(ListingText(8, 0), kBreakpointMark + kSakMark);
        QCOMPARE(ListingText(11, 0), kBreakpointMark);
        Entry("ClearBreakpointsEntry")->trigger();
        QCOMPARE(ListingText(8, 0), kSakMark);
        QCOMPARE(ListingText(11, 0), QString());
        QVERIFY(!Entry("ClearBreakpointsEntry")->isEnabled());
    }

    // The cursor starts at SAK, in view, and the keyboard in the listing: the
    // breakpoint key first marks the next instruction, not cell 0, and typed
    // digits edit no register.
    void theCursorStartsAtSak() {
        session_->Load("SA 200\n010014\n0\nRA 200\n");
        ShowDebugger();
        QCOMPARE(Debugger().focusWidget(), Listing());
        const QModelIndex current = Listing()->currentIndex();
        QCOMPARE(current.row(), 200);
        QVERIFY(Listing()->viewport()->rect().contains(Listing()->visualRect(current)));
        Entry("BreakpointEntry")->trigger();
        QCOMPARE(ListingText(200, 0), kBreakpointMark + kSakMark);
        QCOMPARE(ListingText(0, 0), QString());
    }

    void breakpointOfTheMemoryWindowRowWhileTheDebuggerIsHidden() {
        session_->Load(kCopyProgram);
        Form2().SelectMemoryRow(12);
        Entry("BreakpointEntry")->trigger();
        ShowDebugger();
        QCOMPARE(ListingText(12, 0), kBreakpointMark);
    }

    // The hidden debugger does no work at each command; shown, it shows the
    // machine as it is at once.
    void hiddenDebuggerCatchesUpWhenShown() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        auto* explanation = Debugger().findChild<QLabel*>("ExplanationLabel");
        const QString atEight = explanation->text();
        Entry("DebuggerEntry")->trigger();
        QVERIFY(!Debugger().isVisible());
        session_->Control<QPushButton>("Button3")->click();
        session_->Control<QPushButton>("Button3")->click();
        QCOMPARE(ListingText(8, 0), kSakMark);
        QCOMPARE(explanation->text(), atEight);
        ShowDebugger();
        QCOMPARE(ListingText(8, 0), QString());
        QCOMPARE(ListingText(10, 0), kSakMark);
        QVERIFY(explanation->text() != atEight);
        QVERIFY(ListingMarked(13));
        QCOMPARE(Debugger().findChild<QTableView*>("RecentGrid")->model()->index(0, 0).data().toString(),
                 QString("09 (9)"));
    }

    // Start-up makes no debugger window: made at its first showing, after a
    // run and a step, it shows what it would have shown had it been there
    // all along, the statistics of that run included.
    void debuggerMadeWhenFirstShownShowsTheEarlierRun() {
        const auto debuggers = [] {
            int count = 0;
            for (QWidget* window : QApplication::topLevelWidgets())
                count += qobject_cast<vorn::DebuggerWindow*>(window) != nullptr ? 1 : 0;
            return count;
        };
        QCOMPARE(debuggers(), 0);
        session_->Load(kCopyProgram);
        session_->Control<QPushButton>("Button2")->click();
        session_->Control<QPushButton>("Button3")->click();
        QCOMPARE(debuggers(), 0);
        ShowDebugger();
        QCOMPARE(debuggers(), 1);
        QCOMPARE(Debugger().findChild<QLabel*>("StatisticsLabel")->text(),
                 QString("Последний запуск, команд: 3 (HLT 1, LD 1, ST 1)."));
        QCOMPARE(ListingText(int{Form1().State().SAK}, 0), kSakMark);
    }

    void changesAreMarkedUntilTheNextCommand() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        Form2().show();
        QVERIFY(vorn::test_support::WaitForExposed(&Form2()));
        // The load wrote cells 8 to 12 and SAK; cells 10 and 11 kept their 0.
        for (int row : {8, 9, 12}) QVERIFY(GridMarked(row) && ListingMarked(row));
        for (int row : {7, 10, 11, 13}) QVERIFY(!GridMarked(row) && !ListingMarked(row));
        QCOMPARE(session_->Grid()->model()->index(8, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 vorn::ChangeMarkColour());
        // Step: LD R1 from cell 12 changes no cell.
        session_->Control<QPushButton>("Button3")->click();
        for (int row = 0; row < 256; ++row)
            QVERIFY2(!GridMarked(row) && !ListingMarked(row), qPrintable(QString::number(row)));
        QList<bool> lines = MarkedLines();
        QVERIFY(lines[2] && lines[5]);    // SAK and R1
        QVERIFY(!lines[6] && !lines[8]);  // R2 and the flags
        const QLabel* r1 = Form2().findChild<QLabel*>("Label14");
        QCOMPARE(r1->palette().color(QPalette::Window), vorn::ChangeMarkColour());
        QCOMPARE(r1->width(), r1->fontMetrics().horizontalAdvance(r1->text()));
        // Step: ST R1 into cell 13.
        session_->Control<QPushButton>("Button3")->click();
        QVERIFY(GridMarked(13) && ListingMarked(13));
        lines = MarkedLines();
        QVERIFY(lines[2] && !lines[5]);
        QCOMPARE(session_->GridText(13, 8), QString("511"));
    }

    void stepBackUndoesTheLastInstructionAndMarksWhatItRestored() {
        session_->Load(kCopyProgram);
        for (int i = 0; i < 2; ++i) session_->Control<QPushButton>("Button3")->click();
        QCOMPARE(session_->GridText(13, 8), QString("511"));
        QVERIFY(Entry("StepBackEntry")->isEnabled());
        Entry("StepBackEntry")->trigger();
        QCOMPARE(int{Form1().State().SAK}, 9);
        QCOMPARE(session_->GridText(13, 8), QString("0"));
        QVERIFY(GridMarked(13));
        QCOMPARE(session_->Grid()->selectionModel()->selectedRows().front().row(), 9);
        Entry("StepBackEntry")->trigger();
        QCOMPARE(int{Form1().State().SAK}, 8);
        QCOMPARE(int{Form1().State().R[0]}, 0);
        QVERIFY(!Entry("StepBackEntry")->isEnabled());
    }

    void runsStopAtBreakpointsAndTheCursor_data() {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("breakpoints");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("sak");
        QTest::addColumn<QString>("stop");
        const QByteArray copy = kCopyProgram;
        const QString halt = "Выполнена команда останова.";
        const QString at9 = "Остановлено на точке останова в ячейке 09 (9).";
        QTest::addRow("Run, no breakpoint") << copy << "N5" << QList<int>{} << 8 << 11 << halt;
        QTest::addRow("Run, breakpoint") << copy << "N5" << QList<int>{9} << 8 << 9 << at9;
        QTest::addRow("Run from a breakpoint") << copy << "N5" << QList<int>{8} << 8 << 11 << halt;
        QTest::addRow("Run, endless loop")
            << QByteArray(kCountingLoop) << "N5" << QList<int>{9} << 8 << 9 << at9;
        QTest::addRow("to the cursor")
            << copy << "RunToCursorEntry" << QList<int>{} << 10 << 10 << "Достигнута ячейка курсора 0A (10).";
        QTest::addRow("to the cursor past a breakpoint")
            << copy << "RunToCursorEntry" << QList<int>{9} << 10 << 9 << at9;
        QTest::addRow("animation, breakpoint") << copy << "AnimateEntry" << QList<int>{9} << 8 << 9 << at9;
        QTest::addRow("animation to the cursor")
            << copy << "AnimateEntry" << QList<int>{} << 10 << 10 << "Достигнута ячейка курсора 0A (10).";
        QTest::addRow("animation, cursor at SAK")
            << copy << "AnimateEntry" << QList<int>{} << 8 << 11 << halt;
    }

    void runsStopAtBreakpointsAndTheCursor() {
        QFETCH(QByteArray, program);
        QFETCH(QString, command);
        QFETCH(QList<int>, breakpoints);
        QFETCH(int, cursor);
        QFETCH(int, sak);
        QFETCH(QString, stop);
        session_->Load(program);
        ShowDebugger();
        SetSpeed(1000);
        for (int cell : breakpoints) {
            SelectListingRow(cell);
            Entry("BreakpointEntry")->trigger();
        }
        SelectListingRow(cursor);
        Entry(command)->trigger();
        QTRY_VERIFY(!Animating());
        QCOMPARE(int{Form1().State().SAK}, sak);
        QCOMPARE(Form1().findChild<QProgressDialog*>(), nullptr);
        QVERIFY2(StopLine().startsWith(stop + " Выполнено команд: "), qPrintable(StopLine()));
        QCOMPARE(ListingText(sak, 0).endsWith(kSakMark), true);
        QCOMPARE(session_->Grid()->selectionModel()->selectedRows().front().row(), sak);
    }

    void watchpointsStopEveryWayOfRunningAndAreMarked_data() {
        QTest::addColumn<QString>("command");
        QTest::addRow("Run") << "N5";
        QTest::addRow("to the cursor") << "RunToCursorEntry";
        QTest::addRow("animation") << "AnimateEntry";
    }

    // The counting loop writes cell 21 from cell 9, and the run stops right
    // after it, whatever the cursor.
    void watchpointsStopEveryWayOfRunningAndAreMarked() {
        QFETCH(QString, command);
        session_->Load(kCountingLoop);
        ShowDebugger();
        SetSpeed(1000);
        emit Debugger().Requests()->watchpointToggled(21);
        QVERIFY(ListingText(21, 0).contains(kWatchMark));
        SelectListingRow(8);
        Entry(command)->trigger();
        QTRY_VERIFY(!Animating());
        QCOMPARE(int{Form1().State().SAK}, 10);
        QCOMPARE(int{Form1().State().Memory[21]}, 1);
        QVERIFY2(
            StopLine().startsWith("Остановлено после записи в ячейку 15 (21) командой из ячейки 09 (9)."),
            qPrintable(StopLine()));
        QCOMPARE(Debugger().findChild<QLabel*>("StatisticsLabel")->text(),
                 QString("Последний запуск, команд: 2 (ST 1, ADD 1)."));
        emit Debugger().Requests()->watchpointToggled(21);
        QVERIFY(!ListingText(21, 0).contains(kWatchMark));
    }

    // F2 edits the word of the current row: a number or an instruction;
    // an error keeps the editor open with the error, Escape drops it; step
    // back undoes an edit.
    void wordsAreEditedInPlaceAndStepBackUndoesThem() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        const auto edit = [this](int row, int column, const QString& text) {
            vorn::test_support::TypeInPlace(*Listing(), row, column, text);
        };
        edit(12, 2, "-5");  // the editor hands its text on once back in the event loop
        QTRY_COMPARE(session_->GridText(12, 8), QString("-5"));
        QVERIFY(GridMarked(12));
        QVERIFY(ListingMarked(12));
        edit(13, 3, "LD R1, 24");
        QTRY_COMPARE(ListingText(13, 2), QString("010030"));
        QVERIFY(Entry("StepBackEntry")->isEnabled());

        edit(14, 2, "LD R1, 999");
        auto* editor = Listing()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr && editor->isVisible());
        QVERIFY2(!editor->toolTip().isEmpty(), "the error stands at the editor");
        QCOMPARE(editor->cursorPosition(), 7);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(Listing()->findChildren<QLineEdit*>().isEmpty());
        QCOMPARE(int{Form1().State().Memory[14]}, 0);

        Entry("StepBackEntry")->trigger();
        QCOMPARE(ListingText(13, 2), QString("000000"));
        Entry("StepBackEntry")->trigger();
        QCOMPARE(session_->GridText(12, 8), QString("511"));
        QVERIFY(!Entry("StepBackEntry")->isEnabled());
    }

    // A register typed in and taken with Enter is a hand edit that step back
    // undoes; a value that does not fit keeps its error at the field.
    void registersAreEditedInPlace() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        const auto type = [this](const QString& name, const QString& text) {
            auto* field = Debugger().findChild<QLineEdit*>(name + "Edit");
            QVERIFY(field != nullptr);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        };
        type("R1", "-7");
        QCOMPARE(int{Form1().State().R[0]}, -7);
        QCOMPARE(MarkedLines()[5], true);
        type("SAK", "011");
        QCOMPARE(int{Form1().State().SAK}, 9);
        QVERIFY(ListingText(9, 0).endsWith(kSakMark));
        type("RP", "8");
        auto* rp = Debugger().findChild<QLineEdit*>("RPEdit");
        QVERIFY(!rp->toolTip().isEmpty());
        QCOMPARE(int{Form1().State().RP}, 0);
        Entry("StepBackEntry")->trigger();
        QCOMPARE(int{Form1().State().SAK}, 8);
        QCOMPARE(Debugger().findChild<QLineEdit*>("SAKEdit")->text(), QString("8"));
        Entry("StepBackEntry")->trigger();
        QCOMPARE(int{Form1().State().R[0]}, 0);
    }

    // Back to the writer of a cell, from the listing's context menu; a cell
    // that nothing wrote leaves the machine as it is and says so.
    void backToTheWriterFromTheContextMenu() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        session_->Control<QPushButton>("Button2")->click();
        QCOMPARE(int{Form1().State().SAK}, 11);
        const auto choose = [this](int row, const QString& entry) {
            QVERIFY(vorn::test_support::ChooseFromContextMenu(*Listing(), row, entry));
        };
        Listing()->scrollToTop();
        choose(14, "Назад к записи в ячейку");
        QCOMPARE(StopLine(), QString("В истории нет команды, которая записала ячейку 0E (14)."));
        QCOMPARE(int{Form1().State().SAK}, 11);
        choose(13, "Назад к записи в ячейку");
        QCOMPARE(int{Form1().State().SAK}, 9);
        QCOMPARE(int{Form1().State().Memory[13]}, 0);
        choose(13, "Остановиться при записи");
        QVERIFY(ListingText(13, 0).contains(kWatchMark));
        session_->Control<QPushButton>("Button2")->click();
        QCOMPARE(int{Form1().State().SAK}, 10);
    }

    // With the program's labels known (a source assembled, or the debug
    // information beside a test file) the listing and the recent
    // instructions name the cells that the instructions reach; a test file
    // alone shows the plain texts.
    void theListingNamesCellsByTheProgramsLabels() {
        session_->WriteFile("copy.vasm",
                            ".START MAIN\n.BASE 3, FROM\n.ORG 16\nMAIN: LD R2, FROM\nST R2, TO\nJMP MAIN\n"
                            ".ORG 40\nFROM: .WORD -7\nTO: .WORD 0\n");
        Form1().AssembleFile("copy.vasm");
        ShowDebugger();
        QCOMPARE(ListingText(16, 3), QString("LD R2, FROM"));
        QCOMPARE(ListingText(17, 3), QString("ST R2, TO"));
        QCOMPARE(ListingText(18, 3), QString("JMP MAIN"));
        for (int i = 0; i < 2; ++i) session_->Control<QPushButton>("Button3")->click();
        QCOMPARE(RecentText(0), QString("ST R2, TO"));
        QCOMPARE(RecentText(1), QString("LD R2, FROM"));
        // Through the base cell as it stands now: cell 3 moved on by one.
        emit Debugger().Requests()->cellEdited(3, 41);
        QTRY_COMPARE(ListingText(16, 3), QString("LD R2, TO"));
        QCOMPARE(RecentText(1), QString("LD R2, TO"));
        Form1().LoadFile("copy.dat");  // its debug information is beside it
        QCOMPARE(ListingText(16, 3), QString("LD R2, FROM"));
        session_->Load(kCopyProgram);
        QCOMPARE(ListingText(8, 3), QString("LD R1, 12"));
        session_->Control<QPushButton>("Button3")->click();
        QCOMPARE(RecentText(0), QString("LD R1, 12"));
    }

    void keysWorkInTheDebuggerWindow() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        Debugger().activateWindow();
        QVERIFY(vorn::test_support::WaitForActive(&Debugger()));
        SelectListingRow(12);
        QTest::keyClick(Listing(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(ListingText(12, 0), kBreakpointMark);
        // To the cursor at cell 12: the halt at cell 10 ends the run first.
        QTest::keyClick(Listing(), Qt::Key_F4);
        QCOMPARE(int{Form1().State().SAK}, 11);
        QTest::keyClick(Listing(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(int{Form1().State().SAK}, 10);
        QTest::keyClick(Listing(), Qt::Key_F12, Qt::ControlModifier);
        QVERIFY(!Debugger().isVisible());
    }

    void breakpointSetDuringTheAnimationStopsIt() {
        session_->Load(kCountingLoop);
        ShowDebugger();
        SetSpeed(20);
        Entry("AnimateEntry")->trigger();
        QVERIFY(Animating());
        SelectListingRow(9);
        Entry("BreakpointEntry")->trigger();
        QVERIFY(Animating() || Form1().State().SAK == 9);
        QTRY_VERIFY(!Animating());
        QCOMPARE(int{Form1().State().SAK}, 9);
        QVERIFY(StopLine().startsWith("Остановлено на точке останова в ячейке 09 (9)."));
    }

    void speedControlsGoTogether() {
        auto* spin = Debugger().findChild<QSpinBox*>("SpeedEdit");
        auto* slider = Debugger().findChild<QSlider*>("SpeedSlider");
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 1000);
        slider->setValue(slider->maximum());
        QCOMPARE(spin->value(), 1000);
        slider->setValue(slider->minimum());
        QCOMPARE(spin->value(), 1);
        spin->setValue(100);
        QCOMPARE(vorn::SpeedAtSliderPosition(slider->value()), 100);
    }

    // A typed speed beyond the range counts as its end, and the box says so;
    // none is cut to a number that was not typed.
    void aTypedSpeedOutsideTheRangeCountsAsItsEnd_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("speed");
        QTest::addRow("5000") << "5000" << 1000;
        QTest::addRow("1001") << "1001" << 1000;
        QTest::addRow("0") << "0" << 1;
        QTest::addRow("250") << "250" << 250;
    }

    void aTypedSpeedOutsideTheRangeCountsAsItsEnd() {
        QFETCH(QString, typed);
        QFETCH(int, speed);
        auto* spin = Debugger().findChild<QSpinBox*>("SpeedEdit");
        auto* edit = spin->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(spin->value(), speed);
        QCOMPARE(spin->text(), QString::number(speed));
    }

    void animationRunsToTheHaltAndRefreshesOnTheWay() {
        session_->Load(kCopyProgram);
        ShowDebugger();
        SetSpeed(1000);
        Entry("AnimateEntry")->trigger();
        QVERIFY(Animating());
        QTRY_VERIFY(!Animating());
        QCOMPARE(int{Form1().State().SAK}, 11);
        QCOMPARE(session_->GridText(13, 8), QString("511"));
        QCOMPARE(ListingText(11, 0), kSakMark);
        QVERIFY(StopLine().startsWith("Выполнена команда останова."));
        // Once it has ended, the marks show all that the animated run changed.
        QVERIFY(GridMarked(13) && ListingMarked(13));
    }

    // The run goes on step by step and never faster than the chosen speed:
    // the first instruction at once, each next one when its time is due (a
    // busy machine only makes it slower).
    void animationStepsAtTheChosenSpeed_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("counted");  // R1 counts one for every three instructions
        QTest::addRow("5 a second") << 5 << 2;
        QTest::addRow("50 a second") << 50 << 6;
        QTest::addRow("1000 a second") << 1000 << 150;
    }

    void animationStepsAtTheChosenSpeed() {
        QFETCH(int, speed);
        QFETCH(int, counted);
        session_->Load(kCountingLoop);
        ShowDebugger();
        SetSpeed(speed);
        QElapsedTimer clock;
        clock.start();
        Entry("AnimateEntry")->trigger();
        QTRY_VERIFY(Form1().State().R[0] >= counted);
        Entry("AnimateEntry")->trigger();  // Stop
        const qint64 elapsed = clock.elapsed();
        QVERIFY(!Animating());
        QVERIFY(!AnimationStepDue());
        const int executed = 3 * Form1().State().R[0] - 2;  // at least
        QVERIFY2(elapsed >= qint64{executed - 1} * 1000 / speed,
                 qPrintable(QString("%1 instructions in %2 ms").arg(executed).arg(elapsed)));
        QVERIFY(StopLine().startsWith("Выполнение остановлено."));
    }

    void otherCommandsStopTheAnimation_data() {
        QTest::addColumn<QString>("command");
        QTest::addRow("Step") << "N6";
        QTest::addRow("Run") << "N5";
        QTest::addRow("step back") << "StepBackEntry";
        QTest::addRow("load") << "load";
        QTest::addRow("assemble and load") << "assemble";
        QTest::addRow("Esc in the main window") << "Esc";
        QTest::addRow("Esc in the debugger window") << "Esc in the debugger";
        QTest::addRow("run to the cursor") << "RunToCursorEntry";
    }

    void otherCommandsStopTheAnimation() {
        QFETCH(QString, command);
        session_->Load(kCopyProgram);
        session_->WriteFile("loop.dat", kCountingLoop);
        Form1().LoadFile("loop.dat");
        SetSpeed(5);
        Entry("AnimateEntry")->trigger();
        QVERIFY(Animating());
        if (command == "load") {
            Form1().LoadFile("program.dat");
            QCOMPARE(int{Form1().State().SAK}, 8);
        } else if (command == "assemble") {
            session_->WriteFile("halt.vasm", ".ORG 16\n.START 16\nHLT\n");
            Form1().AssembleFile("halt.vasm");
            QCOMPARE(int{Form1().State().SAK}, 16);
        } else if (command.startsWith("Esc")) {
            QWidget* window = &Form1();
            if (command != "Esc") {
                ShowDebugger();
                window = &Debugger();
            }
            window->activateWindow();
            QVERIFY(vorn::test_support::WaitForActive(window));
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
        } else if (command == "N5" || command == "RunToCursorEntry") {
            // A long run goes on under the progress dialog until stopped.
            QObject answers;
            vorn::test_support::AnswerModal<QProgressDialog>(
                &answers, "Выполнение программы", [](QProgressDialog* dialog) { dialog->cancel(); });
            Entry(command)->trigger();
        } else {
            QVERIFY(Entry(command)->isEnabled());
            Entry(command)->trigger();
        }
        QVERIFY(!Animating());
        QVERIFY(!AnimationStepDue());  // no step comes after the command
    }

    void closingTheProgramStopsTheAnimation() {
        session_->Load(kCountingLoop);
        Form2().show();
        SetSpeed(1000);
        Entry("AnimateEntry")->trigger();
        QTRY_VERIFY(Form1().State().R[0] >= 2);  // it is well under way
        Form1().close();
        QVERIFY(!Animating());
        QVERIFY(!AnimationStepDue());
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiDebuggerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_debugger_test.moc"
