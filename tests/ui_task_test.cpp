// The task window on the real program: Файл → «Открыть задание...», the
// check of the program as it was loaded, the marks of the cases, and a
// failed case loaded into the machine for the debugger.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/debugger_window.h"
#include "ui/program_windows.h"
#include "ui/task_window.h"

namespace {

// Doubles cell 24 (X) into cell 25 (Y), then halts: the test file and the
// labels beside it, as vorn-asm writes them.
const char kDoubler[] = "RA 16\nSA 16\n010030\n030030\n020031\n000000\nSA 24\n000004\n000000\n";
const char kLabels[] =
    "source\tp.vasm\nlabel\tX\t24\t5\nlabel\tY\t25\t6\n"
    "cell\t16\t010030\t1\ncell\t17\t030030\t2\ncell\t18\t020031\t3\ncell\t19\t000000\t4\n"
    "cell\t24\t000004\t5\ncell\t25\t000000\t6\n";
const char kTask[] =
    "task Удвоение\n"
    "statement\n  Удвойте X в Y.\nend\n"
    "case Четыре\n  expect Y=8\n"
    "case Утроение\n  set X=5\n  expect Y=15\n"
    "case Тайный\n  hidden\n  set X=7\n  expect Y=21\n";

}  // namespace

class UiTaskTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    vorn::TaskWindow* Window() { return Form1().findChild<vorn::TaskWindow*>("TaskWindow"); }
    QTreeWidget* Cases() { return Window()->findChild<QTreeWidget*>("TaskCases"); }
    QString Result(int row) { return Cases()->topLevelItem(row)->text(2); }
    QString Summary() { return Window()->findChild<QLabel*>("TaskSummary")->text(); }
    void Check() { QTest::mouseClick(Window()->findChild<QPushButton*>("CheckButton"), Qt::LeftButton); }

    void OpenTask() {
        Session().WriteFile("double.vtask", kTask);
        Form1().OpenTask("double.vtask");
        QVERIFY(Window() != nullptr);
        QVERIFY(vorn::test_support::WaitForExposed(Window()));
    }

private slots:
    void theEntryJoinsTheFileMenuBeforeExit() {
        const QList<QAction*> entries = Session().Control<QMenu>("N1")->actions();
        QStringList names;
        for (QAction* entry : entries) names << entry->objectName();
        QCOMPARE(names, QStringList({"N2", "AssembleEntry", "WorkbenchEntry", "TaskEntry", "N3"}));
        QCOMPARE(entries[3]->text(), QString("Открыть задание..."));
    }

    void showsTheTaskAndChecksTheProgramAsItWasLoaded() {
        OpenTask();
        QCOMPARE(Window()->findChild<QLabel*>("TaskTitle")->text(), QString("Удвоение"));
        QCOMPARE(Cases()->topLevelItemCount(), 3);
        QCOMPARE(Cases()->topLevelItem(2)->text(0), QString("Тайный (скрытый)"));
        Check();
        QVERIFY(Summary().contains("Сначала загрузите программу"));
        Session().WriteFile("program.vdbg", kLabels);
        Session().Load(kDoubler);
        // The student runs it and overwrites the program's own words.
        QTest::mouseClick(Session().Control<QPushButton>("Button2"), Qt::LeftButton);
        const vorn::MachineState before = Form1().State();
        QCOMPARE(before.Memory[25], vorn::Word{8});
        Check();
        QCOMPARE(Form1().State(), before);  // the student's machine is left alone
        QCOMPARE(Result(0), QString("пройден"));
        QCOMPARE(Result(1), QString("в ячейке 25 (Y) ожидалось 15, а получилось 10"));
        QCOMPARE(Result(2), QString("скрытый тест не пройден"));
        QCOMPARE(Summary(), QString("Баллы: 1 из 3; пройдено тестов 1 из 3"));
        const QColor passed = Cases()->topLevelItem(0)->background(0).color();
        const QColor failed = Cases()->topLevelItem(1)->background(0).color();
        QVERIFY(passed.green() > passed.red());
        QVERIFY(failed.red() > failed.green());
    }

    void aFailedCaseOpensInTheDebuggerAtTheEndOfItsRun() {
        OpenTask();
        Session().WriteFile("program.vdbg", kLabels);
        Session().Load(kDoubler);
        Check();
        // A hidden case shows nothing of itself.
        const vorn::MachineState loaded = Form1().State();
        emit Cases()->itemDoubleClicked(Cases()->topLevelItem(2), 0);
        QCOMPARE(Form1().State(), loaded);
        emit Cases()->itemDoubleClicked(Cases()->topLevelItem(1), 0);
        QCOMPARE(Form1().State().Memory[24], vorn::Word{5});
        QCOMPARE(Form1().State().Memory[25], vorn::Word{10});
        QCOMPARE(Form1().State().SAK, std::uint8_t{20});
        QVERIFY(Session().Windows().Debugger().isVisible());
        // The run is in the history: the student steps back from the failure.
        QVERIFY(Session().Control<QAction>("StepBackEntry")->isEnabled());
        Session().Control<QAction>("StepBackEntry")->trigger();
        QCOMPARE(Form1().State().SAK, std::uint8_t{19});
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiTaskTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_task_test.moc"
