// What the student sees: the windows as their platform windows hold them
// after each command, against a fresh painting of the whole window (a row
// that a refresh forgot to repaint shows the old text), the debugger after
// every kind of command; one mark of SAK in the
// debugger's listing; the register lines marked with what changed, the flags
// line with RP; and the marks of an animated run, the last instruction's while
// it goes on and the whole run's once it has ended.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

#include "tests/support/painted_as_new.h"
#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/emulator_events.h"

namespace {

using vorn::test_support::ShowsWhatItWouldPaint;

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts, and every third instruction writes a cell.
const char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";
// Cell 8 subtracts cell 20 (1) from R1 (0): -1 sets S; cell 9 adds it back:
// 0 sets Z and C and clears S. Cell 10 halts.
const char kFlagSetter[] = "SA 8\n040024\n030024\n0\nSA 20\n1\nRA 8\n";

const QString kSakMark = QStringLiteral("\u25B6");

}  // namespace

class UiPaintingTest : public vorn::test_support::SessionTest {
    Q_OBJECT

    vorn::ProgramWindows& Windows() { return Session().Windows(); }
    QPushButton* Button(const char* name) { return Session().Control<QPushButton>(name); }
    void Step() { Button("Button3")->click(); }
    void ShowBoth() {
        Button("Button4")->click();
        Session().Control<QAction>("DebuggerEntry")->trigger();
        QVERIFY(vorn::test_support::WaitForExposed(&Windows().form2));
        QVERIFY(vorn::test_support::WaitForExposed(&Windows().Debugger()));
    }
    // What a command changes on screen: the memory window whole, the
    // debugger's listings and lines (not its speed slider, which the
    // platform paints apart).
    bool BothShowWhatTheyWouldPaint() {
        if (!ShowsWhatItWouldPaint(Windows().form2)) return false;
        for (const char* name : {"ListingGrid", "RecentGrid", "ExplanationLabel", "RunStopLabel"}) {
            if (!ShowsWhatItWouldPaint(*Windows().Debugger().findChild<QWidget*>(name))) return false;
        }
        return true;
    }
    const QAbstractItemModel* Listing() {
        return Windows().Debugger().findChild<QTableView*>("ListingGrid")->model();
    }
    bool GridMarked(int row) {
        return Session().Grid()->model()->index(row, 3).data(Qt::BackgroundRole).isValid();
    }
    // The memory window's register lines, in its order: RA, PC, SAK, RS, RK,
    // R1, R2, RP and the flags.
    QList<bool> MarkedLines() {
        QList<bool> marked;
        for (const char* name : {"Label10", "Label18", "Label11", "Label12", "Label13", "Label14", "Label15",
                                 "Label16", "Label17"}) {
            marked << Windows().form2.findChild<QLabel*>(name)->autoFillBackground();
        }
        return marked;
    }

private slots:
    void everyStepLeavesBothWindowsPaintedAsNew() {
        Session().Load(kCountingLoop);
        ShowBoth();
        for (int step = 0; step < 7; ++step) {
            Step();
            QVERIFY2(BothShowWhatTheyWouldPaint(), qPrintable(QString::number(step)));
        }
        QCOMPARE(Session().GridText(21, 8), QString("2"));
        Session().Control<QAction>("StepBackEntry")->trigger();
        QVERIFY(BothShowWhatTheyWouldPaint());
    }

    // The last instructions move down a row at each Step, and the listing
    // repaints the marks alone of a row whose marks alone changed: after every
    // kind of command, and after two Steps painted at once, both show what a
    // fresh painting shows.
    void theDebuggerShowsWhatItWouldPaintAfterEveryCommand() {
        Session().Load(kCountingLoop);
        ShowBoth();
        const auto stepBack = [&] { Session().Control<QAction>("StepBackEntry")->trigger(); };
        std::vector<std::pair<QString, std::function<void()>>> commands;
        for (int step = 1; step <= 11; ++step)
            commands.emplace_back(QStringLiteral("Step %1").arg(step), [&] { Step(); });
        for (int back = 1; back <= 3; ++back)
            commands.emplace_back(QStringLiteral("step back %1").arg(back), stepBack);
        commands.emplace_back("two Steps", [&] {
            Step();
            Step();
        });
        const auto breakpoint = [&] { Session().Control<QAction>("BreakpointEntry")->trigger(); };
        commands.emplace_back("a breakpoint", breakpoint);
        commands.emplace_back("Step onto the breakpoint", [&] { Step(); });
        commands.emplace_back("the breakpoint again", breakpoint);
        commands.emplace_back("load", [&] { Session().Load(kFlagSetter); });
        commands.emplace_back("Step after the load", [&] { Step(); });
        commands.emplace_back("run", [&] { Button("Button2")->click(); });
        commands.emplace_back("step back after the run", stepBack);
        for (const auto& [name, command] : commands) {
            command();
            QVERIFY2(BothShowWhatTheyWouldPaint(), qPrintable(name));
        }
    }

    void theListingMarksSakOnceAfterEveryCommand() {
        Session().Load(kCountingLoop);
        ShowBoth();
        const auto sakRows = [&] {
            QList<int> rows;
            for (int row = 0; row < 256; ++row) {
                if (Listing()->index(row, 0).data().toString().contains(kSakMark)) rows << row;
            }
            return rows;
        };
        for (int step = 0; step < 4; ++step) {
            Step();
            QCOMPARE(sakRows(), QList<int>{Session().Form1().State().SAK});
        }
        Session().Control<QAction>("StepBackEntry")->trigger();
        QCOMPARE(sakRows(), QList<int>{Session().Form1().State().SAK});
    }

    // The flags line goes with RP: marked when a flag changed, and only then.
    void theFlagsLineIsMarkedWithRp() {
        Session().Load(kFlagSetter);
        ShowBoth();
        Step();  // SUB: R1 = -1, S set
        QList<bool> lines = MarkedLines();
        QVERIFY(lines[5] && lines[7] && lines[8]);
        QVERIFY(!lines[6]);
        Step();  // ADD: R1 = 0, Z and C set, S cleared
        lines = MarkedLines();
        QVERIFY(lines[7] && lines[8]);
        Session().Load("SA 8\n0140010\nRA 8\n");  // a jump to itself changes no flag
        Step();
        lines = MarkedLines();
        QVERIFY(!lines[7] && !lines[8]);
    }

    // While the animated run goes on, the marks are those of its last
    // instruction; once it has ended, those of the whole run.
    void anAnimatedRunMarksItsLastInstructionThenTheWholeRun() {
        Session().Load(kCountingLoop);
        ShowBoth();
        // Ten a second: each slice is one instruction, however late its tick
        // comes on a busy machine (a faster run catches up several at once).
        Windows().Debugger().findChild<QSpinBox*>("SpeedEdit")->setValue(10);
        QList<bool> wrote21;  // at each slice: the slice wrote cell 21, and the grid marks it
        QList<bool> marked21;
        const vorn::EmulatorEvents& events = Session().Form1().Events();
        QObject watcher;
        connect(&events, &vorn::EmulatorEvents::changed, &watcher, [&](vorn::EmulatorChange kind) {
            if (kind == vorn::EmulatorChange::kRunSlice) {
                wrote21 << events.Machine().LastSliceChanges().cells.test(21);
                marked21 << GridMarked(21);
            }
        });
        Session().Control<QAction>("AnimateEntry")->trigger();
        QTRY_VERIFY(wrote21.count(false) >= 3 && wrote21.count(true) >= 1);
        Session().Control<QAction>("AnimateEntry")->trigger();  // stop
        QCOMPARE(marked21, wrote21);
        QVERIFY2(GridMarked(21), "the whole run wrote it");
        QVERIFY(ShowsWhatItWouldPaint(Windows().form2));
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiPaintingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_painting_test.moc"
