// Every window of the program on the small screens students have, 1024×768
// and 1366×768: the four forms, the debugger window, the guide, the
// workbench, the task window, and the boxes and dialogs the program makes
// itself, each opened as the program opens it. Each one stands whole on the
// screen with room for its title bar and a desktop panel, and none of its
// controls is cut off.
//
// A screen's size is the offscreen platform's configuration, read at start:
// each row of the table runs this test again in a process of its own, on a
// screen of its size.
#include <QAbstractScrollArea>
#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <type_traits>

#include "tests/support/sample_source.h"
#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/program_windows.h"
#include "ui/task_window.h"
#include "ui/workbench/recovery.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace {

// What the desktop takes of a 768-pixel screen besides the window: its title
// bar above the frame and a panel at an edge. The offscreen platform draws
// neither.
constexpr int kTitleBar = 32;
constexpr int kPanel = 36;

// Set in the process that runs on the screen of one row of the table.
const char kScreenVariable[] = "VORN_SCREEN_UNDER_TEST";

// Whether the widget is a dock behind another one's tab: the window parks it
// out of sight instead of hiding it.
bool IsBehindATab(const QWidget& widget) {
    const auto* dock = qobject_cast<const QDockWidget*>(&widget);
    const auto* window = qobject_cast<const QMainWindow*>(widget.parentWidget());
    return dock != nullptr && window != nullptr &&
           !window->tabifiedDockWidgets(const_cast<QDockWidget*>(dock)).isEmpty() &&
           !window->rect().intersects(dock->geometry());
}

// The controls of `widget`, at any depth, that stick out of the widget they
// stand in: cut off where they stick out. What a scroll area holds is passed
// over: it scrolls into view.
void FindCutControls(const QWidget& widget, const QString& window, QStringList& faults) {
    if (qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr) return;
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible() || IsBehindATab(*child)) continue;
        if (!widget.rect().contains(child->geometry()))
            faults << QStringLiteral("%1: %2 %3 sticks out of %4 %5")
                          .arg(window, QString::fromLatin1(child->metaObject()->className()),
                               child->objectName(), QString::fromLatin1(widget.metaObject()->className()),
                               widget.objectName());
        FindCutControls(*child, window, faults);
    }
}

// Whether the shown window fits its screen; what does not, goes to faults.
void CheckFits(const QWidget& window, QStringList& faults) {
    const QString name = window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle();
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    const QSize room(screen.width(), screen.height() - kTitleBar - kPanel);
    if (frame.width() > room.width() || frame.height() > room.height())
        faults << QStringLiteral("%1: %2×%3 on a screen of %4×%5")
                      .arg(name)
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(screen.width())
                      .arg(screen.height());
    if (least.width() > room.width() || least.height() > room.height())
        faults << QStringLiteral("%1 cannot be made smaller than %2×%3")
                      .arg(name)
                      .arg(least.width())
                      .arg(least.height());
    if (!screen.contains(frame))
        faults << QStringLiteral("%1 stands off the screen at %2,%3").arg(name).arg(frame.x()).arg(frame.y());
    FindCutControls(window, name, faults);
}

// A refusal that names a file deep in folders of long names, the file's own
// name as long as the system allows.
std::string LongPathText() {
    std::string path = "/home/student";
    for (int folder = 0; folder < 12; ++folder) path += "/лабораторная_работа_по_архитектуре";
    return "Не удалось открыть файл «" + path + "/" + std::string(251, 'x') + ".dat».";
}

}  // namespace

class UiScreensTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    QStringList faults_;
    int windows_ = 0;

    void Check(const QWidget& window) {
        ++windows_;
        CheckFits(window, faults_);
    }
    template <typename T>
    void CheckModal(const QString& title, const std::function<void()>& open) {
        auto answered = Answer<T>(title, [this](T* window) {
            Check(*window);
            if constexpr (std::is_same_v<T, QProgressDialog>) {
                window->cancel();
            } else {
                window->reject();
            }
        });
        open();
        QVERIFY2(vorn::test_support::WaitUntil([&] { return *answered; }), qPrintable(title));
    }
    QAction* Entry(const char* name) { return Form1().findChild<QAction*>(QString::fromLatin1(name)); }

    void CheckWindows();
    void CheckBoxesAndDialogs();

private slots:
    void everyWindowFitsSmallScreens_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addRow("1024x768") << QSize(1024, 768);
        QTest::addRow("1366x768") << QSize(1366, 768);
    }

    void everyWindowFitsSmallScreens() {
        QFETCH(QSize, screen);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile configuration(folder.filePath("screen.json"));
        QVERIFY(configuration.open(QIODevice::WriteOnly));
        configuration.write(QStringLiteral(R"({"screens": [{"name": "small", "width": %1, "height": %2}]})")
                                .arg(screen.width())
                                .arg(screen.height())
                                .toUtf8());
        configuration.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName());
        environment.insert(kScreenVariable, "1");
        environment.insert("XDG_CONFIG_HOME", folder.path());
        environment.insert("XDG_DATA_HOME", folder.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"windowsFitThisScreen"});
        QVERIFY(child.waitForFinished(240000));
        // What the child said, but for the toolkit's warnings.
        QStringList said = QString::fromUtf8(child.readAll()).split('\n');
        said.removeIf(
            [](const QString& line) { return line.startsWith("QWARN") || line.startsWith("QDEBUG"); });
        const QString output = said.join('\n');
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains("PASS   : UiScreensTest::windowsFitThisScreen()"), qPrintable(output));
    }

    // Run by the test above, on the screen of one of its rows.
    void windowsFitThisScreen() {
        if (!qEnvironmentVariableIsSet(kScreenVariable))
            QSKIP("runs on the screens of everyWindowFitsSmallScreens");
        CheckWindows();
        CheckBoxesAndDialogs();
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
        QVERIFY(windows_ >= 21);
    }
};

// The windows that stay open beside the main window.
void UiScreensTest::CheckWindows() {
    Session().WriteFile("copy.vasm", vorn::test_support::kCellCopySource);
    Form1().AssembleFile("copy.vasm");
    vorn::ProgramWindows& windows = Session().Windows();
    Session().Control<QPushButton>("Button4")->click();  // the memory window
    Entry("DebuggerEntry")->trigger();
    Entry("GuideEntry")->trigger();
    vorn::WorkbenchWindow* workbench = Form1().OpenWorkbench("copy.vasm");
    workbench->findChild<QAction*>("ReplaceAction")->trigger();
    Form1().OpenTask(VORN_SOURCE_DIR "/examples/tasks/max.vtask");
    QWidget* guide = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "GuideWindow") guide = top;
    QVERIFY(guide != nullptr);
    auto* task = Form1().findChild<vorn::TaskWindow*>("TaskWindow");
    QVERIFY(task != nullptr);
    for (QWidget* window : {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(&windows.form2),
                            static_cast<QWidget*>(&windows.Debugger()), guide,
                            static_cast<QWidget*>(workbench), static_cast<QWidget*>(task)}) {
        QVERIFY2(vorn::test_support::WaitForExposed(window), qPrintable(window->objectName()));
        Check(*window);
    }
}

// The modal windows: each is checked once it is up, then closed.
void UiScreensTest::CheckBoxesAndDialogs() {
    vorn::ProgramWindows& windows = Session().Windows();
    CheckModal<QDialog>("Введите информацию о слове",
                        [&] { Session().Control<QPushButton>("Button5")->click(); });
    // The result of a search for 0: an address on a line for nearly every
    // cell, taller than the screen.
    auto asked = Answer<QDialog>("Введите информацию о слове", [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("Edit1")->setText("0");
        dialog->findChild<QPushButton*>("Button1")->click();
    });
    Session().Control<QPushButton>("Button5")->click();
    QVERIFY(*asked);
    QMessageBox* results = nullptr;
    QVERIFY(vorn::test_support::WaitUntil([&] {
        results = Form1().findChild<QMessageBox*>();
        return results != nullptr && results->isVisible();
    }));
    QVERIFY(vorn::test_support::WaitForExposed(results));
    Check(*results);
    results->close();
    CheckModal<QDialog>("О программе", [&] { windows.form4.exec(); });
    CheckModal<QMessageBox>("Ошибка выполнения операции",
                            [&] { Form1().ShowOperationError(LongPathText()); });
    CheckModal<QMessageBox>("Необработанная ошибка", [&] { Form1().ApplicationException(LongPathText()); });
    // A test file written by hand beside the source: the question before it
    // is replaced, then, kept, the box that says it was not written.
    Session().WriteFile("hand.vasm", vorn::test_support::kCellCopySource);
    Session().WriteFile("hand.dat", "SA 8\n0\n");
    auto kept = Answer<QMessageBox>("Тестовый файл не записан", [this](QMessageBox* box) {
        Check(*box);
        box->reject();
    });
    CheckModal<QMessageBox>("Замена тестового файла", [&] { Form1().AssembleFile("hand.vasm"); });
    QVERIFY(*kept);
    CheckModal<QFileDialog>("Открыть", [&] { Entry("N2")->trigger(); });
    CheckModal<QFileDialog>("Ассемблировать и загрузить", [&] { Entry("AssembleEntry")->trigger(); });
    CheckModal<QFileDialog>("Открыть задание", [&] { Entry("TaskEntry")->trigger(); });
    vorn::WorkbenchWindow* workbench = Form1().OpenWorkbench();
    CheckModal<QFileDialog>("Открыть исходный текст",
                            [&] { workbench->findChild<QAction*>("OpenAction")->trigger(); });
    CheckModal<QFileDialog>("Сохранить исходный текст",
                            [&] { workbench->findChild<QAction*>("SaveAsAction")->trigger(); });
    workbench->Editor()->insertPlainText("; не сохранено\n");
    CheckModal<QMessageBox>("Рабочее место", [&] { workbench->close(); });
    workbench->KeepForRecovery();
    CheckModal<QMessageBox>("Восстановление", [&] { vorn::OfferRecovery(Form1()); });
    // A run that never ends goes on under its progress dialog.
    Session().Load("SA 16\n140020\n");
    CheckModal<QProgressDialog>("Выполнение программы",
                                [&] { Session().Control<QPushButton>("Button2")->click(); });
}

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_screens_test.moc"
