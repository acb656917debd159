// The assembler in the windows: the instruction text of each memory grid row
// as its tooltip, and "Файл" → "Ассемблировать и загрузить..." with its dialog,
// its load and its box of errors.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <unistd.h>

#include "core/text/explanation_text.h"
#include "core/text/instruction_text.h"
#include "tests/support/sample_source.h"
#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/program_windows.h"
#include "ui/start_up.h"

namespace {

using vorn::test_support::kCellCopySource;

constexpr char kDialogTitle[] = "Ассемблировать и загрузить";

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data only supplies rows
// for its namesake. Q_OBJECT in a .cpp file is why the generated .moc is included at the end.
class UiAsmTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    // Asks the model directly, so no mouse has to hover; a cell without a tooltip gives a null
    // string, equal to QString().
    QString ToolTip(int row, int column) {
        return Session().Grid()->model()->index(row, column).data(Qt::ToolTipRole).toString();
    }

    // Answers the source dialog with a file of the working folder.
    std::shared_ptr<bool> ChooseSource(const QString& name) {
        // The returned flag tells whether the dialog came up and was answered. Call this before
        // triggering the entry: the dialog opens and closes within trigger(), so an answer
        // prepared later would come too late. The tests check the flag right after.
        return Answer<QFileDialog>(kDialogTitle, [name](QFileDialog* dialog) {
            QCOMPARE(dialog->objectName(), QString("SourceDialog"));
            QCOMPARE(dialog->nameFilters(), QStringList({"Исходные тексты (*.vasm)", "Все файлы (*)"}));
            QCOMPARE(dialog->selectedNameFilter(), QString("Исходные тексты (*.vasm)"));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            // The name is made absolute against the current folder, so the result does not depend
            // on where the dialog opens.
            vorn::test_support::ChooseFile(dialog, QDir::current().absoluteFilePath(name));
        });
    }

    // The tests read this entry's state as the sign of a loaded program: enabled after a good
    // source, disabled after errors or a cancelled dialog.
    bool ProgramCommandsEnabled() { return Session().Control<QAction>("N5")->isEnabled(); }

private slots:
    void eachRowShowsItsInstructionTextAsTooltip() {
        QCOMPARE(ToolTip(16, 1), QString());  // nothing before the first refresh, like the texts
        Session().Load("SA 16\n015450\n025451\n000000\n144021\nSA 255\n177777\n");
        // The text follows from the bits: 015450 is 0001 1 011 001 01000, that is LD, R2, then 3,
        // 1 and 8. All nine columns of a row must give the same text.
        for (int column = 0; column < 9; ++column) QCOMPARE(ToolTip(16, column), QString("LD R2, [3, 1, 8]"));
        QCOMPARE(ToolTip(17, 3), QString("ST R2, [3, 1, 9]"));
        QCOMPARE(ToolTip(18, 8), QString("HLT"));
        // 144021 ends in 000 000 10001. With both middle fields zero the address is written as the
        // plain number 17, without brackets.
        QCOMPARE(ToolTip(19, 0), QString("JMP R2, 17"));
        QCOMPARE(ToolTip(255, 5), QString("JC R2, [7, 7, 31]"));
        // The fixed examples cover a few words; this compares the remaining rows with
        // InstructionText, so the grid has no wording of its own.
        for (int row = 0; row < 256; ++row) {
            const auto word =
                static_cast<std::uint16_t>(Form1().State().Memory[static_cast<std::size_t>(row)]);
            QCOMPARE(ToolTip(row, 6), QString::fromStdString(vorn::InstructionText(word)));
        }
        QCOMPARE(Session().GridText(16, 6), QString("15450"));  // the texts stay as they are
    }

    void theFileMenuOffersTheEntriesBetweenOpenAndExit() {
        QStringList entries;
        for (const QAction* action : Session().Control<QMenu>("N1")->actions())
            entries << action->objectName();
        // Compared as a whole list, so a new or moved entry in this menu fails the test until it
        // is added here.
        QCOMPARE(entries, QStringList({"N2", "AssembleEntry", "WorkbenchEntry", "TaskEntry", "N3"}));
        QCOMPARE(Session().Control<QAction>("AssembleEntry")->text(),
                 QString("Ассемблировать и загрузить..."));
        QVERIFY(Session().Control<QAction>("AssembleEntry")->isEnabled());
    }

    void assemblesBesideTheSourceAndLoadsIt() {
        Session().WriteFile("copy.vasm", kCellCopySource);
        auto chosen = ChooseSource("copy.vasm");
        Session().Control<QAction>("AssembleEntry")->trigger();
        QVERIFY(*chosen);
        QVERIFY(QFile::exists("copy.dat"));
        QVERIFY(ProgramCommandsEnabled());
        QCOMPARE(int{Form1().State().SAK}, 16);
        // The loaded program is seen before it runs: cell 40 already holds -7, the word the run
        // will copy.
        QCOMPARE(Session().GridText(40, 8), QString("-7"));
        QCOMPARE(ToolTip(16, 1), QString("LD R2, [3, 0, 0]"));
        Session().Control<QAction>("N5")->trigger();
        // The run goes on after trigger() returns, so the result in cell 41 is awaited and not
        // read at once.
        QTRY_COMPARE(Session().GridText(41, 8), QString("-7"));
    }

    // Whichever way the source comes, the windows show the machine it loaded,
    // not the program before it.
    void afterAnAssemblerLoadEveryWindowShowsTheLoadedMachine_data() {
        // One column tells the two ways in apart; the test below runs once for each row and
        // fetches it by this name.
        QTest::addColumn<bool>("atStart");
        QTest::addRow("Файл menu") << false;
        QTest::addRow("command line") << true;
    }

    void afterAnAssemblerLoadEveryWindowShowsTheLoadedMachine() {
        QFETCH(bool, atStart);
        vorn::ProgramWindows& windows = Session().Windows();
        // The old program leaves traces to look for: 010014 loads cell 12 into R1, and 020015
        // stores it in cell 13. Cell 12 holds octal 777, which is 511.
        Session().Load("SA 8\n010014\n020015\n0\n0\n777\nRA 8\n");
        Session().Control<QPushButton>("Button4")->click();
        Session().Control<QAction>("DebuggerEntry")->trigger();
        QVERIFY(vorn::test_support::WaitForExposed(&windows.Debugger()));
        // Two clicks carry out both commands, so the debugger has a history and cell 13 was
        // written last when the new source arrives.
        for (int i = 0; i < 2; ++i) Session().Control<QPushButton>("Button3")->click();
        Session().WriteFile("copy.vasm", kCellCopySource);
        if (atStart) {
            vorn::LoadAtStart(Form1(), "copy.vasm");
        } else {
            auto chosen = ChooseSource("copy.vasm");
            Session().Control<QAction>("AssembleEntry")->trigger();
            QVERIFY(*chosen);
        }
        QTRY_COMPARE(int{Form1().State().SAK}, 16);
        const auto* listing = windows.Debugger().findChild<QTableView*>("ListingGrid")->model();
        for (int row = 0; row < 256; ++row) {
            // Each row is compared both ways: the mark must stand in row 16 and be gone from the
            // others, among them the rows of the old program.
            const bool sak = listing->index(row, 0).data().toString().contains(QStringLiteral("\u25B6"));
            QVERIFY2(sak == (row == 16), qPrintable(QString::number(row)));
        }
        // -7 as a 16-bit word is 65536 - 7 = 65529, octal 177771; the memory grid shows the same
        // cell as -7 below.
        QCOMPARE(listing->index(40, 2).data().toString(), QString("177771"));
        QCOMPARE(windows.Debugger().findChild<QLabel*>("ExplanationLabel")->text(),
                 QString::fromStdString(vorn::ExplainInstruction(Form1().State())));
        const auto* recent = windows.Debugger().findChild<QTableView*>("RecentGrid")->model();
        // An empty first row means that the two steps of the old program have left the list.
        QCOMPARE(recent->index(0, 0).data().toString(), QString());
        QCOMPARE(windows.Debugger().findChild<QLabel*>("RunStopLabel")->text(), QString());
        // The memory window marks what the load wrote; the cell the old
        // program stored into last keeps its word, unmarked.
        const auto marked = [&](int row) {
            return Session().Grid()->model()->index(row, 3).data(Qt::BackgroundRole).isValid();
        };
        QVERIFY(marked(16) && marked(40));
        QVERIFY(!marked(13));
        // The 511 stored by the old program is still there: loading writes its own cells and does
        // not clear the rest.
        QCOMPARE(Session().GridText(13, 8), QString("511"));
        QCOMPARE(Session().GridText(40, 8), QString("-7"));
    }

    void aSourceWithErrorsListsThemAllInOneBoxAndLoadsNothing() {
        // This older test file must outlive the failed attempt; its bytes are compared at the end.
        Session().WriteFile("copy.dat", "SA 10\n7\n");
        Session().WriteFile("copy.vasm", ".ORG 16\nLD R3, 5\nJMP NOWHERE\n.WORD 70000\n");
        auto chosen = ChooseSource("copy.vasm");
        QStringList lines;
        auto box = Answer<QMessageBox>("Ошибка выполнения операции", [&](QMessageBox* shown) {
            QCOMPARE(shown->icon(), QMessageBox::Warning);
            lines = shown->text().split('\n');
            shown->accept();
        });
        Session().Control<QAction>("AssembleEntry")->trigger();
        QVERIFY(*chosen);
        QVERIFY(*box);
        const QString source = QDir::current().absoluteFilePath("copy.vasm");
        // One heading with the total, then a line for each error. Columns count from 1: the
        // register after "LD " stands at 4, the name after "JMP " at 5, the number after ".WORD "
        // at 7.
        QCOMPARE(lines,
                 QStringList({"Ошибки в исходном тексте «" + source + "» (всего: 3):",
                              "строка 2, столбец 4: неизвестный регистр «R3»: есть только R1 и R2",
                              "строка 3, столбец 5: неизвестное имя «NOWHERE»",
                              "строка 4, столбец 7: значение слова 70000 вне пределов от -32768 до 65535"}));
        QFile old("copy.dat");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("SA 10\n7\n"));
        QVERIFY(!ProgramCommandsEnabled());
        // Still just copy.dat and copy.vasm, so the failed attempt left no further file behind.
        QCOMPARE(QDir::current().entryList(QDir::Files).size(), 2);
    }

    // A test file without the assembler's mark is the student's own: replaced
    // only after a yes; after a no the program is loaded all the same.
    void aHandWrittenTestFileIsReplacedOnlyAfterTheStudentsYes() {
        Session().WriteFile("copy.vasm", kCellCopySource);
        Session().WriteFile("copy.dat", "SA 10\n7\n");
        // The no must come first: it leaves the handwritten file in place for the second round.
        // After a yes the file belongs to the assembler, and the question would not come again.
        for (const bool yes : {false, true}) {
            auto chosen = ChooseSource("copy.vasm");
            auto asked = Answer<QMessageBox>("Замена тестового файла", [yes](QMessageBox* box) {
                QVERIFY(box->text().contains("написан не ассемблером"));
                box->done(yes ? QMessageBox::Yes : QMessageBox::No);
            });
            QString told;
            // This box is expected only after a no. Its flag is compared with !yes below, so a box
            // after a yes fails the test too.
            auto kept = Answer<QMessageBox>("Тестовый файл не записан", [&told](QMessageBox* box) {
                told = box->text();
                box->accept();
            });
            Session().Control<QAction>("AssembleEntry")->trigger();
            QVERIFY(*chosen);
            QVERIFY(*asked);
            QCOMPARE(*kept, !yes);
            if (!yes) QVERIFY2(told.contains("написан не ассемблером и оставлен как был"), qPrintable(told));
            QVERIFY(ProgramCommandsEnabled());
            QCOMPARE(int{Form1().State().SAK}, 16);
            QCOMPARE(Session().GridText(40, 8), QString("-7"));
            QFile written("copy.dat");
            QVERIFY(written.open(QIODevice::ReadOnly));
            // The old content at the start of the file shows that it was kept; after a yes it must
            // be gone.
            QCOMPARE(written.readAll().startsWith("SA 10\n7\n"), !yes);
        }
        // Written by the assembler now: replaced without a question.
        auto chosen = ChooseSource("copy.vasm");
        // This answer must stay unused. It is there so that an unwanted question is dismissed and
        // then reported by the flag, instead of holding the test up.
        auto asked = Answer<QMessageBox>("Замена тестового файла", [](QMessageBox* box) { box->reject(); });
        Session().Control<QAction>("AssembleEntry")->trigger();
        QVERIFY(*chosen);
        QVERIFY(!*asked);
    }

    // A test file that cannot be written (a folder of that name; a folder
    // without write permission where the user is not root) still leaves the
    // program loaded, and a box says why.
    void aTestFileThatCannotBeWrittenLeavesTheProgramLoadedAndSaysWhy() {
        QDir::current().mkpath("ro");
        Session().WriteFile("ro/copy.vasm", kCellCopySource);
        // A folder takes the very name the test file would have, so the write fails whatever the
        // user's rights are.
        QDir::current().mkpath("taken/copy.dat");
        Session().WriteFile("taken/copy.vasm", kCellCopySource);
        QStringList folders{"taken"};
        // Permission bits do not stop root from writing, so the folder without write permission is
        // tried only for other users.
        if (::geteuid() != 0) {
            // Reading and entering the folder stay allowed: the source can still be opened, and
            // only creating a file in it fails.
            QFile::setPermissions("ro", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            folders << "ro";
        }
        for (const QString& folder : folders) {
            // Another program is loaded first in each round, so the values checked below cannot be
            // left over from the round before.
            Session().Load("SA 10\n7\n");
            auto chosen = ChooseSource(folder + "/copy.vasm");
            QString told;
            auto box = Answer<QMessageBox>("Тестовый файл не записан", [&told](QMessageBox* shown) {
                QCOMPARE(shown->icon(), QMessageBox::Warning);
                told = shown->text();
                shown->accept();
            });
            Session().Control<QAction>("AssembleEntry")->trigger();
            QVERIFY(*chosen);
            QVERIFY(*box);
            const QString reason = folder == "ro" ? "нет прав на запись" : "это папка";
            QVERIFY2(told.contains("загружена без тестового файла") && told.contains(reason),
                     qPrintable(told));
            QVERIFY(ProgramCommandsEnabled());
            QCOMPARE(int{Form1().State().SAK}, 16);
            QCOMPARE(Session().GridText(40, 8), QString("-7"));
        }
        // Write permission is given back so that the folder can be emptied and removed afterwards.
        QFile::setPermissions("ro", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Only the source is left, so a failed write leaves no partial file.
        QCOMPARE(QDir("ro").entryList(QDir::Files), QStringList({"copy.vasm"}));
    }

    // Rejecting the dialog must end the command there, with no load and no program commands
    // enabled.
    void cancellingTheDialogDoesNothing() {
        auto cancelled = Answer<QFileDialog>(kDialogTitle, [](QFileDialog* dialog) { dialog->reject(); });
        Session().Control<QAction>("AssembleEntry")->trigger();
        QVERIFY(*cancelled);
        QVERIFY(!ProgramCommandsEnabled());
    }
};

// The application object must exist before any window is made. The result of qExec becomes the
// exit code, which is not zero when a test fails.
int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiAsmTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_asm_test.moc"
