// Windows that follow the emulator: a window that does nothing but subscribe
// to the emulator's changes is current after every command, whichever control
// gave it, and hears of each command once; a load that fails shows nothing.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <vector>

#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/emulator_events.h"

namespace {

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 halts.
const char kAddAndStore[] = "SA 8\n030024\n020025\n0\nSA 20\n1\nRA 8\n";

// A window added later: it keeps its own copy of what it was last told.
class SubscribedWindow : public QObject {
public:
    explicit SubscribedWindow(const vorn::EmulatorEvents& events) {
        connect(&events, &vorn::EmulatorEvents::changed, this, [this, &events](vorn::EmulatorChange kind) {
            shown = events.Machine().State();
            heard.push_back(kind);
        });
    }
    vorn::MachineState shown;
    std::vector<vorn::EmulatorChange> heard;
};

}  // namespace

class UiFollowTest : public vorn::test_support::SessionTest {
    Q_OBJECT

    QAction* Entry(const char* name) { return Session().Control<QAction>(name); }
    QPushButton* Button(const char* name) { return Session().Control<QPushButton>(name); }

    // Searches for the word 1 from cell 0 and closes the result box.
    void Search() {
        auto asked = Answer<QDialog>("Введите информацию о слове", [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("Edit1")->setText("1");
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        Button("Button5")->click();
        QVERIFY(*asked);
        QTRY_VERIFY(Form1().findChild<QMessageBox*>() != nullptr);
        Form1().findChild<QMessageBox*>()->close();
    }

private slots:
    void aWindowThatOnlySubscribesIsCurrentAfterEveryCommand_data() {
        using Kind = vorn::EmulatorChange;
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("heard");
        const auto row = [](const char* name, Kind kind, int heard = 1) {
            QTest::addRow("%s", name) << QString(name) << static_cast<int>(kind) << heard;
        };
        row("load", Kind::kLoad);
        row("Step", Kind::kStep);
        row("Step from the menu", Kind::kStep);
        row("Run", Kind::kRun);
        row("run to the cursor", Kind::kRun);
        row("step back", Kind::kStepBack, 2);
        row("breakpoint", Kind::kBreakpoints);
    }

    void aWindowThatOnlySubscribesIsCurrentAfterEveryCommand() {
        QFETCH(QString, command);
        QFETCH(int, kind);
        QFETCH(int, heard);
        Session().Load(kAddAndStore);
        SubscribedWindow window(Form1().Events());
        if (command == "load") {
            Session().Load(kAddAndStore);
        } else if (command == "Step") {
            Button("Button3")->click();
        } else if (command == "Step from the menu") {
            Entry("N6")->trigger();
        } else if (command == "Run") {
            Button("Button2")->click();
        } else if (command == "run to the cursor") {
            Entry("RunToCursorEntry")->trigger();
        } else if (command == "step back") {
            Button("Button3")->click();
            Entry("StepBackEntry")->trigger();
        } else {
            Entry("BreakpointEntry")->trigger();
        }
        QCOMPARE(static_cast<int>(window.heard.size()), heard);
        QCOMPARE(static_cast<int>(window.heard.back()), kind);
        QVERIFY(window.shown == Form1().State());
    }

    // A search changes nothing, and so tells of nothing: the window is as
    // current as before it.
    void searchLeavesTheWindowCurrent() {
        Session().Load(kAddAndStore);
        SubscribedWindow window(Form1().Events());
        Button("Button3")->click();
        Search();
        QVERIFY(window.shown == Form1().State());
        QCOMPARE(window.heard.size(), 1U);
    }

    // A run stopped under the progress dialog is one command, heard once
    // when it has ended.
    void aStoppedRunIsHeardOnceAtItsEnd() {
        Session().Load("SA 8\n0140010\nRA 8\n");  // cell 8 jumps to itself
        SubscribedWindow window(Form1().Events());
        auto stopped = Answer<QProgressDialog>("Выполнение программы",
                                               [](QProgressDialog* dialog) { dialog->cancel(); });
        Button("Button2")->click();
        QVERIFY(*stopped);
        QCOMPARE(window.heard.size(), 1U);
        QCOMPARE(static_cast<int>(window.heard.front()), static_cast<int>(vorn::EmulatorChange::kRun));
        QVERIFY(window.shown == Form1().State());
    }

    void aLoadThatFailsTellsNothing() {
        Session().Load(kAddAndStore);
        SubscribedWindow window(Form1().Events());
        auto answered = Answer<QMessageBox>("Ошибка выполнения операции",
                                            [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        Session().Load("SA 20\n5\n18\n");
        QVERIFY(*answered);
        QVERIFY(window.heard.empty());
        QCOMPARE(Session().GridText(20, 8), QString("1"));
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiFollowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_follow_test.moc"
