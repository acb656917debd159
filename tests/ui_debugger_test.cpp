// The Отладка menu and the debugger window on the real forms: the menu and
// its shortcuts, the debugger window, breakpoints, the marks of what the last
// command changed, step back, run to the cursor, the animated run and the
// commands that stop it.
#include <QAction>
#include <QLabel>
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
#include "tests/support/program_session.h"
#include "ui/application.h"
#include "ui/change_mark.h"
#include "ui/program_windows.h"

namespace {

// Cell 8 loads R1 from cell 12, cell 9 stores it into cell 13, cell 10 halts.
const char kCopyProgram[] = "SA 8\n010014\n020015\n0\n0\n777\nRA 8\n";
// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts.
const char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";

const QStringList kDebugEntries = {"N21", "N22", "N23", "N24", "N25", "N26"};
const QString kBreakpointMark = QStringLiteral("\u25CF");
const QString kSakMark = QStringLiteral("\u25B6");

}  // namespace

class UiDebuggerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vorn::test_support::ProgramSession> session_;

    vorn::TForm1& Form1() { return session_->Form1(); }
    vorn::TForm2& Form2() { return session_->Windows().form2; }
    vorn::TForm5& Form5() { return session_->Windows().form5; }
    QAction* Entry(const QString& name) { return session_->Control<QAction>(name); }
    QTableView* Listing() { return Form5().findChild<QTableView*>("StringGrid1"); }
    QString ListingText(int row, int column) {
        return Listing()->model()->index(row, column).data().toString();
    }
    QString StopLine() { return Form5().findChild<QLabel*>("Label5")->text(); }
    bool Animating() { return Entry("N23")->isChecked(); }
    void SelectListingRow(int row) {
        Listing()->selectionModel()->setCurrentIndex(
            Listing()->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void ShowDebugger() {
        Entry("N26")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&Form5()));
    }
    // A double-click as the user makes it: a click, then the second press.
    void DoubleClick(const QPoint& at) {
        QTest::mouseClick(Listing()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Listing()->viewport(), Qt::LeftButton, {}, at);
    }
    void SetSpeed(int speed) { Form5().findChild<QSpinBox*>("SpinEdit1")->setValue(speed); }

private slots:
    void init() {
        session_ = std::make_unique<vorn::test_support::ProgramSession>();
        QVERIFY(session_->HasFolder());
        QVERIFY(QTest::qWaitForWindowActive(&Form1()));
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
        const QStringList keys = {"Shift+F7", "F4", "F6", "F5", "Ctrl+Shift+F5", "F12"};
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
        for (const char* name : {"N22", "N23", "N24", "N26"}) QVERIFY2(Entry(name)->isEnabled(), name);
        // Nothing to step back over, no breakpoint to clear.
        QVERIFY(!Entry("N21")->isEnabled());
        QVERIFY(!Entry("N25")->isEnabled());
        Entry("N24")->trigger();
        QVERIFY(Entry("N25")->isEnabled());
        auto answered = vorn::test_support::AnswerModal<QMessageBox>(
            &Form1(), "Ошибка выполнения операции",
            [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        session_->Load("SA 8\n18\n");  // fails: the commands go off again
        QVERIFY(*answered);
        for (const QString& name : kDebugEntries) QVERIFY2(!Entry(name)->isEnabled(), qPrintable(name));
    }

    void debuggerWindowStartsHiddenAndItsCommandTogglesIt() {
        QVERIFY(!Form5().isVisible());
        QCOMPARE(Form5().windowTitle(), QString("Отладчик"));
        session_->Load(kCopyProgram);
        ShowDebugger();
        // It stands beside the main window, clear of it where the screen has room.
        if (Form1().frameGeometry().left() >= Form5().frameGeometry().width()) {
            QVERIFY(!Form5().frameGeometry().intersects(Form1().frameGeometry()));
        }
        Entry("N26")->trigger();
        QVERIFY(!Form5().isVisible());
        Entry("N26")->trigger();
        Form5().close();
        QVERIFY(!Form5().isVisible());
        QVERIFY(Form1().isVisible());
        Entry("N26")->trigger();
        QVERIFY(Form5().isVisible());
    }

    void listingShowsEveryCellWithTheMarkOfSak() {
        session_->Load(kCopyProgram);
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
        Entry("N24")->trigger();
        SelectListingRow(11);
        Entry("N24")->trigger();
        QCOMPARE(ListingText(8, 0), kBreakpointMark + kSakMark);
        QCOMPARE(ListingText(11, 0), kBreakpointMark);
        Entry("N25")->trigger();
        QCOMPARE(ListingText(8, 0), kSakMark);
        QCOMPARE(ListingText(11, 0), QString());
        QVERIFY(!Entry("N25")->isEnabled());
    }

    void breakpointOfTheMemoryWindowRowWhileTheDebuggerIsHidden() {
        session_->Load(kCopyProgram);
        Form2().SelectMemoryRow(12);
        Entry("N24")->trigger();
        QCOMPARE(ListingText(12, 0), kBreakpointMark);
    }

    void speedControlsGoTogether() {
        auto* spin = Form5().findChild<QSpinBox*>("SpinEdit1");
        auto* slider = Form5().findChild<QSlider*>("TrackBar1");
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 1000);
        slider->setValue(slider->maximum());
        QCOMPARE(spin->value(), 1000);
        slider->setValue(slider->minimum());
        QCOMPARE(spin->value(), 1);
        spin->setValue(100);
        QCOMPARE(vorn::SpeedAtSliderPosition(slider->value()), 100);
    }

    void animationRunsToTheHaltAndRefreshesOnTheWay() {
        session_->Load(kCopyProgram);
        SetSpeed(1000);
        Entry("N23")->trigger();
        QVERIFY(Animating());
        QTRY_VERIFY(!Animating());
        QCOMPARE(int{Form1().State().SAK}, 11);
        QCOMPARE(session_->GridText(13, 8), QString("511"));
        QCOMPARE(ListingText(11, 0), kSakMark);
        QVERIFY(StopLine().startsWith("Выполнена команда останова."));
    }

    void animationStepsAtTheChosenSpeed() {
        session_->Load(kCountingLoop);
        SetSpeed(50);
        Entry("N23")->trigger();
        QTest::qWait(500);
        Entry("N23")->trigger();  // Stop
        QVERIFY(!Animating());
        // About 25 instructions in half a second: R1 counts one for every three.
        const int r1 = Form1().State().R[0];
        QVERIFY2(r1 >= 4 && r1 <= 12, qPrintable(QString::number(r1)));
        QVERIFY(StopLine().startsWith("Выполнение остановлено."));
    }

    void otherCommandsStopTheAnimation_data() {
        QTest::addColumn<QString>("command");
        QTest::addRow("Step") << "N6";
        QTest::addRow("Run") << "N5";
        QTest::addRow("step back") << "N21";
        QTest::addRow("load") << "load";
        QTest::addRow("run to the cursor") << "N22";
    }

    void otherCommandsStopTheAnimation() {
        QFETCH(QString, command);
        session_->Load(kCopyProgram);
        session_->WriteFile("loop.dat", kCountingLoop);
        Form1().LoadFile("loop.dat");
        SetSpeed(5);
        Entry("N23")->trigger();
        QVERIFY(Animating());
        const int sakBefore = Form1().State().SAK;
        if (command == "load") {
            Form1().LoadFile("program.dat");
            QCOMPARE(int{Form1().State().SAK}, 8);
        } else if (command == "N5" || command == "N22") {
            // The endless loop runs under the progress dialog until stopped.
            QTimer::singleShot(400, [] {
                if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
                    dialog->cancel();
                }
            });
            Entry(command)->setEnabled(true);
            Entry(command)->trigger();
        } else {
            Entry(command)->setEnabled(true);
            Entry(command)->trigger();
            Q_UNUSED(sakBefore);
        }
        QVERIFY(!Animating());
        QTest::qWait(300);  // no step comes after the command
        const auto state = Form1().State();
        QTest::qWait(300);
        QCOMPARE(int{Form1().State().SAK}, int{state.SAK});
        QCOMPARE(Form1().State().R, state.R);
    }

    void closingTheProgramStopsTheAnimation() {
        session_->Load(kCountingLoop);
        Form2().show();
        SetSpeed(1000);
        Entry("N23")->trigger();
        QTest::qWait(100);
        Form1().close();
        QVERIFY(!Animating());
        const int r1 = Form1().State().R[0];
        QTest::qWait(100);
        QCOMPARE(int{Form1().State().R[0]}, r1);
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiDebuggerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_debugger_test.moc"
