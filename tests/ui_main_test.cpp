// The main window on the real forms: start-up, the program commands, the test
// file list and the open dialog, Run and Step, the word search, the About box,
// the message boxes and the end of the program. Every box and dialog is
// answered from the test.
#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

#include "tests/support/answer_modal.h"
#include "tests/support/program_session.h"
#include "ui/application.h"
#include "ui/program_windows.h"

using vorn::ProgramWindows;

namespace {

// The twelve controls of the program commands and the controls of the others.
const QStringList kProgramCommandButtons = {"Button2", "Button3", "Button4", "Button5"};
// These entries are QAction objects, not widgets, so VerifyProgramCommands looks them up in a loop
// of their own.
const QStringList kProgramCommandMenuEntries = {"N5", "N6", "N8", "N9"};
// The three lists are not parallel by index: Button4 and N8 stand third, but ToolButton7, which
// works the same window, stands fourth.
const QStringList kProgramCommandToolButtons = {"ToolButton3", "ToolButton4", "ToolButton6", "ToolButton7"};

// Cell 8 loads R1 from cell 12, cell 9 stores it into cell 13, cell 10 halts.
const char kCopyProgram[] = "SA 8\n010014\n020015\n0\n0\n777\nRA 8\n";
// Cell 8 jumps to itself.
const char kEndlessLoop[] = "SA 8\n140010\nRA 8\n";

// The lines of a message box as it shows them.
QStringList BoxLines(const QMessageBox* box) {
    // Splitting at "\n" alone keeps a stray "\r" in the line it belongs to, so a comparison with
    // the expected lines would catch it.
    return box->text().split('\n');
}

// Stands in for a fault in any event handler: the exception leaves event() while Qt is delivering
// the event, and its text "abc" is what the error box has to quote.
class ThrowingObject : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("abc"); }
};

}  // namespace

// A modal box blocks the click or call that opens it. Tests therefore register the answer first,
// then perform the action, and can read the answer's flag as soon as the action returns.
class UiMainTest : public QObject {
    Q_OBJECT

private:
    // Declared before polls_, so that even without cleanup() the waiting answers would be
    // destroyed before the session.
    std::unique_ptr<vorn::test_support::ProgramSession> session_;
    std::unique_ptr<QObject> polls_;  // the answers a test waits to give

    // The flag returned starts to matter after the action: true means that a window of type T with
    // this title came up and was answered. An answer that captures locals by reference needs them
    // alive until then.
    template <typename T>
    std::shared_ptr<bool> Answer(const QString& title, std::function<void(T*)> answer) {
        return vorn::test_support::AnswerModal<T>(polls_.get(), title, std::move(answer));
    }

    vorn::TForm1& Form1() { return session_->Form1(); }
    // QWidget is enough for checks such as isEnabled(); a QAction or a call of a derived class
    // needs its type named.
    template <typename T = QWidget>
    T* Control(const QString& name) {
        return session_->Control<T>(name);
    }
    // Gives -1 both for no selection and for several selected rows, so comparing with a row number
    // also proves that it is the only one.
    int SelectedRow() {
        const QModelIndexList rows = session_->Grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    // Every one of the twelve controls is enabled (or disabled) as told.
    void VerifyProgramCommands(bool enabled) {
        // A failed check leaves only this helper. The test is marked as failed, but its function
        // goes on after the call.
        for (const QString& name : kProgramCommandButtons) {
            QVERIFY2(Control(name)->isEnabled() == enabled, qPrintable(name));
        }
        for (const QString& name : kProgramCommandMenuEntries) {
            QVERIFY2(Control<QAction>(name)->isEnabled() == enabled, qPrintable(name));
        }
        for (const QString& name : kProgramCommandToolButtons) {
            QVERIFY2(Control(name)->isEnabled() == enabled, qPrintable(name));
        }
    }
    // Finds the search result box among the top-level windows, since it is not modal and is still
    // open when the search command returns. A closed box may still exist as a hidden widget, hence
    // the test for visibility.
    QMessageBox* ResultBox() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box != nullptr && box->isVisible() && box->windowTitle() == "Результаты поиска") {
                return box;
            }
        }
        return nullptr;
    }
    // In a menu a single "&" marks the shortcut letter, so a real one is stored doubled: "x&y.dat"
    // is kept as "x&&y.dat". The replacement works on a copy of the text and leaves the entry as
    // it is.
    QStringList PopupCaptions() {
        QStringList captions;
        for (const QAction* entry : Control<QMenu>("PopupMenu1")->actions()) {
            captions << entry->text().replace("&&", "&");
        }
        return captions;
    }
    // Takes the caption as the user reads it, with a single "&", and gives null when no entry has
    // it.
    QAction* PopupEntry(const QString& caption) {
        for (QAction* entry : Control<QMenu>("PopupMenu1")->actions()) {
            if (entry->text().replace("&&", "&") == caption) {
                return entry;
            }
        }
        return nullptr;
    }

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the machine state or files of the row before. If a check here fails, the test function is
    // not run.
    void init() {
        polls_ = std::make_unique<QObject>();
        session_ = std::make_unique<vorn::test_support::ProgramSession>();
        QVERIFY(session_->HasFolder());
        QVERIFY(vorn::test_support::WaitForActive(&Form1()));
    }

    void cleanup() {
        // The order matters: an answer still waiting, such as one for a box that never came, must
        // be gone before the windows it would act on.
        polls_.reset();
        session_.reset();
    }

    void startUpShowsOnlyTheMainWindowWithProgramCommandsOff() {
        QCOMPARE(QCoreApplication::applicationName(), QString("Vorn emulator"));
        QCOMPARE(Form1().windowTitle(), QString("Эмулятор машины Vorn"));
        QVERIFY(!session_->Windows().form2.isVisible());
        QVERIFY(!session_->Windows().form3.isVisible());
        QVERIFY(!session_->Windows().form4.isVisible());
        VerifyProgramCommands(false);
        // These commands do not need a loaded program, so they stay enabled from the start.
        for (const char* name : {"Button1", "Button6", "ToolButton1", "ToolButton9", "ToolButton11"}) {
            QVERIFY2(Control(name)->isEnabled(), name);
        }
        // The client area lies below the menu bar, which adds to the height.
        QCOMPARE(Form1().centralWidget()->size(), QSize(258, 186));
        // For a menu bar 22 pixels high the window is 208 high: 186 for the client area and 22
        // above it.
        QCOMPARE(Form1().size(), QSize(258, 186 + Form1().menuBar()->height()));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(Form1().minimumSize(), Form1().maximumSize());
        QCOMPARE(Control("ToolBar1")->geometry(), QRect(0, 0, 258, 29));
        QCOMPARE(Control("Button5")->geometry(), QRect(16, 104, 225, 25));
        QVERIFY(!(Form1().windowFlags() & Qt::WindowMaximizeButtonHint));
        // Run shows its grey image while disabled.
        const QIcon runImage = Control<QToolButton>("ToolButton3")->icon();
        // Pixmaps have no comparison of their own, so both states are turned into images and
        // compared by pixels.
        QVERIFY(runImage.pixmap(16, QIcon::Disabled).toImage() != runImage.pixmap(16).toImage());
        QCOMPARE(Control<QToolButton>("ToolButton3")->toolTip(), QString("Полное выполнение программы"));
        // The memory window stands to the right of the main window.
        const QRect frame = Form1().frameGeometry();
        // Adding x and width gives the first column past the frame: for a frame at x 100 and 258
        // wide that is 358, while QRect::right() would give 357.
        QCOMPARE(session_->Windows().form2.pos(), QPoint(frame.x() + frame.width(), 103));
    }

    // An empty content stands for a missing file, and an empty message for a load that succeeds
    // without a box.
    void loadSwitchesTheProgramCommands_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addRow("whole file") << QByteArray(kCopyProgram) << QString();
        QTest::addRow("bad octal digit") << QByteArray("SA 8\n18\n") << "Ошибка в восьмеричном числе 18";
        QTest::addRow("file missing") << QByteArray() << "Ошибка открытия файла \"program.dat\"";
    }

    void loadSwitchesTheProgramCommands() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // A good program comes first so that the commands are on. Otherwise a failed load that
        // forgot to switch them off would go unnoticed, as they are off at start-up anyway.
        session_->Load(kCopyProgram);
        VerifyProgramCommands(true);
        QString shown;
        auto answered = Answer<QMessageBox>("Ошибка выполнения операции", [&](QMessageBox* box) {
            shown = box->text();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Ok)->click();
        });
        // The missing file is loaded through Form1 directly, because the session's Load takes the
        // text of a program.
        if (content.isEmpty()) {
            QFile::remove("program.dat");
            Form1().LoadFile("program.dat");
        } else {
            session_->Load(content);
        }
        // Checks both directions: the box has to appear for an error and must not appear for the
        // whole file, where shown stays empty like the expected message.
        QCOMPARE(*answered, !message.isEmpty());
        QCOMPARE(shown, message);
        VerifyProgramCommands(message.isEmpty());
    }

    // Run executes cells 8 and 9 and halts at cell 10, leaving SAK at 11 and octal 777, which is
    // 511, in cell 13. Step executes cell 8 alone: SAK is 9 and cell 13 still holds 0.
    void runAndStepSelectTheRowOfSak_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("sak");
        QTest::addColumn<QString>("cell13");
        QTest::addRow("Run") << "Button2" << 11 << "511";
        QTest::addRow("Step") << "Button3" << 9 << "0";
    }

    void runAndStepSelectTheRowOfSak() {
        QFETCH(QString, button);
        QFETCH(int, sak);
        QFETCH(QString, cell13);
        session_->Load(kCopyProgram);
        // The memory window is hidden: the refresh takes effect all the same.
        Control<QPushButton>(button)->click();
        // The braces widen SAK to int without allowing a narrowing conversion, which gives
        // QCOMPARE the same type on both sides.
        QCOMPARE(int{Form1().State().SAK}, sak);
        // A program this short must not leave a progress dialog behind.
        QVERIFY(Form1().findChild<QProgressDialog*>() == nullptr);
        // The window is opened only after the command, so the row and the cell text checked below
        // come from a refresh made while it was hidden.
        Control<QPushButton>("Button4")->click();
        QVERIFY(session_->Windows().form2.isVisible());
        QCOMPARE(SelectedRow(), sak);
        QCOMPARE(session_->GridText(13, 8), cell13);
    }

    // Button, menu entry and tool button have to act on one state, the window's real visibility.
    // The sequence is shown, hidden, shown, closed by its own box, shown again.
    void memoryWindowCommandTogglesAndReopensAfterTheCloseBox() {
        session_->Load(kCopyProgram);
        auto* command = Control<QPushButton>("Button4");
        command->click();
        QVERIFY(session_->Windows().form2.isVisible());
        Control<QAction>("N8")->trigger();
        QVERIFY(!session_->Windows().form2.isVisible());
        command->click();
        // Closing goes past the command. If the command merely flipped a flag of its own, the next
        // click would try to hide a window that is already closed.
        session_->Windows().form2.close();
        QVERIFY(!session_->Windows().form2.isVisible());
        Control<QToolButton>("ToolButton7")->click();
        QVERIFY(session_->Windows().form2.isVisible());
    }

    void testFileListIsSortedAndLoadsTheChosenFile() {
        for (const char* name : {"b.dat", "C.dat", "a.dat", "test10.dat", "test2.dat", "notes.txt"}) {
            // None of these files can be loaded, since 8 is no octal digit. Choosing a wrong entry
            // would therefore leave the program commands off.
            session_->WriteFile(name, "SA 8\n18\n");
        }
        // The only loadable file also has "&" in its name, so the check covers the way from the
        // caption back to the file name.
        session_->WriteFile("x&y.dat", kCopyProgram);
        // A folder whose name ends in ".dat" is expected in the list like a file.
        QVERIFY(QDir().mkdir("old.dat"));
        Control<QPushButton>("Button1")->click();
        auto* popup = Control<QMenu>("PopupMenu1");
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(popup));
        // The menu opens at a fixed offset from the frame's corner: for a frame at (100, 50) that
        // is (344, 120).
        QCOMPARE(popup->pos(), Form1().frameGeometry().topLeft() + QPoint(244, 70));
        // Names are ordered by character code: "C.dat" stands before "a.dat", and "test10.dat"
        // before "test2.dat" because "1" is less than "2". The file "notes.txt" is left out.
        QCOMPARE(PopupCaptions(), QStringList({"Открыть...", "C.dat", "a.dat", "b.dat", "old.dat",
                                               "test10.dat", "test2.dat", "x&y.dat"}));
        // Triggering an entry from code does not close its menu as a mouse click would, so the
        // popup is closed by hand afterwards.
        PopupEntry("x&y.dat")->trigger();
        popup->close();
        VerifyProgramCommands(true);
        QCOMPARE(int{Form1().State().SAK}, 8);

        // The list is built anew at every click.
        QVERIFY(QFile::remove("a.dat"));
        // Even an empty file is listed: the name decides, not the content.
        session_->WriteFile("new.dat", "");
        Control<QPushButton>("Button1")->click();
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(popup));
        QCOMPARE(PopupCaptions(), QStringList({"Открыть...", "C.dat", "b.dat", "new.dat", "old.dat",
                                               "test10.dat", "test2.dat", "x&y.dat"}));
        popup->close();
    }

    void openDialogLoadsTheConfirmedFileAndCancelLoadsNothing() {
        session_->WriteFile("program.dat", kCopyProgram);
        auto confirmed = Answer<QFileDialog>("Открыть", [&](QFileDialog* dialog) {
            QCOMPARE(dialog->objectName(), QString("OpenDialog1"));
            QCOMPARE(dialog->nameFilters(), QStringList({"Файлы с тестами *.dat (*.dat)", "Все файлы (*)"}));
            // The selected filter is reported without its "(*.dat)" pattern, unlike the entries of
            // nameFilters().
            QCOMPARE(dialog->selectedNameFilter(), QString("Файлы с тестами *.dat"));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            vorn::test_support::ChooseFile(dialog, QDir::current().absoluteFilePath("program.dat"));
        });
        // The click returns only once the dialog has been answered, so the flag is checked without
        // waiting.
        Control<QToolButton>("ToolButton1")->click();
        QVERIFY(*confirmed);
        VerifyProgramCommands(true);
        QCOMPARE(int{Form1().State().SAK}, 8);

        // "Открыть..." of the test file list, cancelled: nothing changes.
        session_->WriteFile("program.dat", "SA 8\n18\n");
        // The file now holds a program that cannot be loaded, so a cancel that loaded it anyway
        // would switch the commands off.
        auto cancelled = Answer<QFileDialog>("Открыть", [](QFileDialog* dialog) { dialog->reject(); });
        Control<QPushButton>("Button1")->click();
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        PopupEntry("Открыть...")->trigger();
        QVERIFY(*cancelled);
        VerifyProgramCommands(true);
    }

    // Cells 10 and 255 hold octal 377, which is 255, or "ff" in base 16. Starting at cell 11
    // leaves only cell 255. In base 8 the text "19" gives an operation error, while "12a" in base
    // 10 ends in the unhandled-error box.
    void wordSearchReportsItsOutcome_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("lines");
        const QString result = "Результаты поиска";
        QTest::addRow("found") << "ff"
                               << "шестнадцатеричная (16)" << 0 << result
                               << QStringList{"Искомое слово найдено по адресам:", "0A (10)", "FF (255)"};
        QTest::addRow("from cell 11") << "377"
                                      << "восьмеричная (8)" << 11 << result
                                      << QStringList{"Искомое слово найдено по адресам:", "FF (255)"};
        QTest::addRow("not found") << "1"
                                   << "четверичная (4)" << 0 << result
                                   << QStringList{"В памяти не найдено указанное слово"};
        QTest::addRow("bad digit") << "19"
                                   << "восьмеричная (8)" << 0 << "Ошибка выполнения операции"
                                   << QStringList{"Неправильное число 19 в 8 системе счисления"};
        QTest::addRow("no integer") << "12a"
                                    << "десятеричная (10)" << 0 << "Необработанная ошибка"
                                    << QStringList{"Программная ошика", "Описание:"};
        // A "|" pasted into the value text is part of the value, not a base.
        QTest::addRow("pasted bar") << "ff|8"
                                    << "шестнадцатеричная (16)" << 0 << "Необработанная ошибка"
                                    << QStringList{"Программная ошика", "Описание:"};
    }

    void wordSearchReportsItsOutcome() {
        QFETCH(QString, text);
        QFETCH(QString, base);
        QFETCH(int, start);
        QFETCH(QString, caption);
        QFETCH(QStringList, lines);
        session_->Load("SA 10\n377\nSA 255\n377\nRA 8\n");
        auto asked = Answer<QDialog>("Введите информацию о слове", [&](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("Edit1")->setText(text);
            // The base is picked by the caption of its radio button; a caption that matches none
            // would leave the dialog's preset base in force.
            for (QRadioButton* item : dialog->findChildren<QRadioButton*>()) {
                if (item->text() == base) {
                    item->click();
                }
            }
            dialog->findChild<QSpinBox*>("SpinEdit1")->setValue(start);
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        QStringList shown;
        auto reported = Answer<QMessageBox>(caption, [&](QMessageBox* box) {
            shown = BoxLines(box);
            // An operation error has OK alone; the unhandled-error box has Yes and No, and No
            // keeps the program running.
            box->button(box->buttons().size() == 1 ? QMessageBox::Ok : QMessageBox::No)->click();
        });
        Control<QPushButton>("Button5")->click();
        QVERIFY(*asked);
        // Error boxes were already answered during the click. The result box does not block, so it
        // is still open here and is read and closed directly.
        if (QMessageBox* box = ResultBox()) {
            QVERIFY(!box->isModal());
            QVERIFY(Form1().isEnabled() && !QApplication::activeModalWidget());
            shown = BoxLines(box);
            box->button(QMessageBox::Ok)->click();
            QTRY_VERIFY(ResultBox() == nullptr);
        } else {
            QVERIFY(*reported);
        }
        // Compares only as many lines as the row lists, which leaves the exception's own text
        // after "Описание:" free.
        QCOMPARE(shown.mid(0, lines.size()), lines);
        // A search must not move SAK from the cell set by "RA 8".
        QCOMPARE(int{Form1().State().SAK}, 8);
    }

    void operationErrorBoxShowsNonEmptyTextsLineByLine() {
        auto answered = Answer<QMessageBox>("Ошибка выполнения операции", [](QMessageBox* box) {
            QCOMPARE(BoxLines(box), QStringList({"first", "second"}));
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            QCOMPARE(box->windowModality(), Qt::ApplicationModal);
            box->button(QMessageBox::Ok)->click();
        });
        // The answer is already waiting, so a box opened by mistake for the empty text would be
        // closed and show up in the flag instead of blocking the test.
        Form1().ShowOperationError("");
        QVERIFY(!*answered);
        // The pair "\n\r" has to count as one line break: two breaks would give an empty line in
        // between, and a "\r" left over would stand before "second".
        Form1().ShowOperationError("first\n\rsecond");
        QVERIFY(*answered);
    }

    void unhandledErrorBoxDescribesTheErrorAndNoGoesOn() {
        session_->Load(kCopyProgram);
        auto answered = Answer<QMessageBox>("Необработанная ошибка", [](QMessageBox* box) {
            QCOMPARE(BoxLines(box), QStringList({"Программная ошика", "Описание:", "\"abc\"",
                                                 "Рекомендуется закрыть программу", "Сделать это?"}));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            box->button(QMessageBox::No)->click();
        });
        ThrowingObject thrower;
        QEvent event(QEvent::User);
        // sendEvent delivers at once, so the box has been opened and answered by the time it
        // returns.
        QCoreApplication::sendEvent(&thrower, &event);
        QVERIFY(*answered);
        VerifyProgramCommands(true);
        QVERIFY(Form1().isVisible());
    }

    void aboutBoxShowsItsMessageOnTop() {
        bool messageShown = false;
        auto opened = Answer<vorn::TForm4>("О программе", [&](vorn::TForm4* about) {
            QCOMPARE(about->size(), QSize(660, 453));
            QCOMPARE(about->findChild<QLabel*>("Label4")->text(), QString("Э  М  У  Л  Я  Т  О  Р"));
            QCOMPARE(about->findChild<QLabel*>("Label3")->text(), QString(211, ' '));
            auto* close = about->findChild<QPushButton*>("Button1");
            QVERIFY(close->isDefault());
            // The focus comes with the activation, which a busy machine delivers late.
            QTRY_VERIFY(close->hasFocus());
            // Both windows bear the same title and are told apart by type. This answer is
            // registered just before the click that opens the message box over the About box.
            Answer<QMessageBox>("О программе", [&](QMessageBox* box) {
                const QStringList lines = BoxLines(box);
                messageShown = lines.size() == 2 &&
                               lines[0] == "Программа создана в качестве курсового в конце первого курса";
                box->button(QMessageBox::Ok)->click();
            });
            about->findChild<QPushButton*>("Button2")->click();
            // Closing the message must leave the About box open; Escape then closes it and lets
            // the menu command return.
            QVERIFY(about->isVisible());
            QTest::keyClick(about, Qt::Key_Escape);
        });
        Control<QAction>("N12")->trigger();
        QVERIFY(*opened);
        QVERIFY(messageShown);
        QVERIFY(!session_->Windows().form4.isVisible());
    }

    void endlessProgramStopsFromItsProgressDialog() {
        session_->Load(kEndlessLoop);
        QString count;
        auto stopped = Answer<QProgressDialog>("Выполнение программы", [&](QProgressDialog* dialog) {
            // The text is read before the stop, since the dialog does not outlive the run.
            count = dialog->labelText();
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "Остановить") {
                    button->click();
                }
            }
        });
        Control<QPushButton>("Button2")->click();
        QVERIFY(*stopped);
        // How many instructions ran depends on the machine's speed, so only the beginning is
        // fixed.
        QVERIFY(count.startsWith("Выполнено команд: "));
        QCOMPARE(int{Form1().State().SAK}, 8);
        // RK still holds the jump that was executed last; the leading 0 makes the literal octal,
        // as in the program text.
        QCOMPARE(int{Form1().State().RK}, 0140010);
        QCOMPARE(SelectedRow(), 8);
        // findChild also finds hidden children, so this shows that the dialog was destroyed and
        // not merely hidden.
        QCOMPARE(Form1().findChild<QProgressDialog*>(), nullptr);
        VerifyProgramCommands(true);
    }

    // These run the application's own event loop, which ends with the program.
    void programEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("Exit command") << "exit";
        QTest::addRow("main window closed during a run") << "close during run";
        QTest::addRow("Yes in the unhandled-error box") << "yes";
    }

    void programEnds() {
        QFETCH(QString, how);
        session_->Load(kEndlessLoop);
        // With a second window open, closing the main one does not close the last window, and the
        // program has to end all the same.
        Control<QPushButton>("Button4")->click();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program fails to end, the loop is left with code 1, and the comparison with 0
        // fails instead of the test hanging.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(vorn::test_support::kPatience);
        ThrowingObject thrower;
        // A zero timer fires once exec() is running; a request to quit made before that would have
        // no effect. The locals captured by reference live on, as exec() blocks this function.
        QTimer::singleShot(0, this, [&] {
            if (how == "exit") {
                Control<QPushButton>("Button6")->click();
            } else if (how == "yes") {
                Answer<QMessageBox>("Необработанная ошибка",
                                    [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
                QEvent event(QEvent::User);
                QCoreApplication::sendEvent(&thrower, &event);
            } else {
                // Closes the main window while the run is still under its progress dialog, without
                // pressing the stop button first.
                Answer<QProgressDialog>("Выполнение программы", [&](QProgressDialog*) { Form1().close(); });
                Control<QPushButton>("Button2")->click();
            }
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        // After Yes only the end of the event loop is required; the other two ways must also have
        // hidden the main window.
        QVERIFY(how == "yes" || !Form1().isVisible());
    }
};

int main(int argc, char* argv[]) {
    // QTEST_MAIN would create a plain QApplication, but these tests need the program's own class.
    // It has to exist before any widget does.
    vorn::Application app(argc, argv);
    UiMainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_main_test.moc"
