// Start-up: the command line (`vorn [FILE]`, --help and --version without a
// display), a file loaded at start exactly as from the open dialog, an
// assembler source assembled at start, and the Russian texts of the open
// dialog whatever the environment's language.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/start_up.h"

using vorn::StartRequest;

namespace {

using Action = StartRequest::Action;

// A file that the loader refuses: cell numbers are octal words.
const char kBadFile[] = "SA 8\n19\n";

// Puts the program name in front, because the list handed to ParseStartArguments begins with it as
// argv does; the data rows hold just what the user types after it.
QStringList Arguments(const QStringList& after) {
    return QStringList{"vorn"} + after;
}

}  // namespace

// Each slot with a _data partner runs once per row that the partner adds. The loading tests share
// one pattern: the answer for a modal window is registered first, then the action that opens it is
// started, and the outcome is read once the answer has run or Button2 is on again.
class UiStartUpTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    // The text of the operation error box that `load` brings up.
    QString ErrorBoxText(const std::function<void()>& load) {
        QString text;
        // Registered before load() runs, so that the box finds its answer waiting however early it
        // appears.
        auto answered = Answer<QMessageBox>("Ошибка выполнения операции", [&](QMessageBox* box) {
            text = box->text();
            box->accept();
        });
        load();
        // QTRY_VERIFY leaves the enclosing function with a plain return, which a function
        // returning QString can't contain, hence the void lambda. After a timeout only the lambda
        // ends, and the text goes back empty.
        [&] { QTRY_VERIFY(*answered); }();
        return text;
    }

private slots:
    void earlyArgumentsAnswerHelpAndVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        // The action travels as int, a type Qt's test tables already know, and is cast back to int
        // for the comparison.
        QTest::addColumn<int>("action");
        QTest::addRow("none") << QStringList{} << int(Action::Start);
        QTest::addRow("a file") << QStringList{"task1.dat"} << int(Action::Start);
        QTest::addRow("--help") << QStringList{"--help"} << int(Action::PrintHelp);
        QTest::addRow("-h after a file") << QStringList{"task1.dat", "-h"} << int(Action::PrintHelp);
        QTest::addRow("--version") << QStringList{"--version"} << int(Action::PrintVersion);
        // After "--" a word is a file name even if it looks like an option, so this row expects
        // Start and not PrintHelp.
        QTest::addRow("a file named --help") << QStringList{"--", "--help"} << int(Action::Start);
    }

    void earlyArgumentsAnswerHelpAndVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        // Owns the UTF-8 text that argv points into, so it has to outlive the parse call. The row
        // "-h after a file" gives three entries: vorn, task1.dat, -h.
        std::vector<QByteArray> bytes{"vorn"};
        for (const QString& argument : arguments) {
            bytes.push_back(argument.toUtf8());
        }
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes) {
            argv.push_back(argument.constData());
        }
        QCOMPARE(int(vorn::ParseEarlyArguments(int(argv.size()), argv.data()).action), action);
    }

    void startArgumentsNameAtMostOneFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("refusal");
        QTest::addRow("none") << QStringList{} << QString() << QString();
        QTest::addRow("a file") << QStringList{"task1.dat"} << "task1.dat" << QString();
        QTest::addRow("a file after --") << QStringList{"--", "-odd.dat"} << "-odd.dat" << QString();
        QTest::addRow("unknown option")
            << QStringList{"-x"} << QString() << "vorn: неизвестный параметр «-x»\nПодробнее: vorn --help\n";
        QTest::addRow("two files") << QStringList{"a.dat", "b.dat"} << QString()
                                   << "vorn: можно открыть только один файл\nПодробнее: vorn --help\n";
    }

    void startArgumentsNameAtMostOneFile() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, refusal);
        const StartRequest request = vorn::ParseStartArguments(Arguments(arguments));
        // An empty refusal column stands for an accepted command line, a filled one for Refuse
        // with exactly that message.
        QCOMPARE(request.action, refusal.isEmpty() ? Action::Start : Action::Refuse);
        QCOMPARE(request.message, refusal);
        // A missing file is folded into an empty string, which is how the rows without a file
        // write it.
        QCOMPARE(request.file.value_or(QString()), file);
    }

    // The installed program answers --help and --version with no display at
    // all, in Russian, and ends with status 0.
    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("start");
        QTest::addRow("--help") << "--help"
                                << "Использование: vorn [ФАЙЛ]\n";
        QTest::addRow("--version") << "--version"
                                   << "vorn (эмулятор машины Vorn) ";
    }

    void helpAndVersionNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, start);
        QProcess vorn;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a value such as "offscreen" would let a GUI start without a
        // display and hide the very dependence tested here.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(name);
        }
        vorn.setProcessEnvironment(environment);
        vorn.start(VORN_GUI_PATH, {option});
        QVERIFY(vorn.waitForFinished(10000));
        QCOMPARE(vorn.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vorn.exitCode(), 0);
        // Only the beginning is compared, so the text after it, such as the version number, can
        // change freely.
        QVERIFY(QString::fromUtf8(vorn.readAllStandardOutput()).startsWith(start));
        QCOMPARE(vorn.readAllStandardError(), QByteArray());
    }

    // `vorn FILE` loads the file once the main window is shown, by its full
    // path, just as the open dialog does: the same load, the same messages.
    void fileAtStartLoadsAsFromTheOpenDialog() {
        Session().WriteFile("task1.dat", "SA 8\n777\nRA 8\n");
        vorn::LoadAtStart(Form1(), "task1.dat");
        // Still off when LoadAtStart returns: the load finishes later, in the event loop. Memory
        // may be read only after the button comes on again.
        QVERIFY(!Session().Control<QPushButton>("Button2")->isEnabled());
        QTRY_VERIFY(Session().Control<QPushButton>("Button2")->isEnabled());
        // Words in the file are octal, so 777 is 0777, or 511 decimal.
        QCOMPARE(Form1().State().Memory[8], 0777);

        Session().WriteFile("bad.dat", kBadFile);
        const QString atStart = ErrorBoxText([&] { vorn::LoadAtStart(Form1(), "bad.dat"); });
        const QString fromDialog = ErrorBoxText([&] {
            // Two answers are pending during this call, told apart by window title: this one picks
            // the file, the one in ErrorBoxText then closes the error box.
            auto chosen = Answer<QFileDialog>("Открыть", [](QFileDialog* dialog) {
                vorn::test_support::ChooseFile(dialog, QDir::current().absoluteFilePath("bad.dat"));
            });
            Form1().findChild<QAction*>("N2")->trigger();
        });
        // Two empty texts would compare equal, so this rules out that neither box appeared.
        QVERIFY(!atStart.isEmpty());
        QCOMPARE(atStart, fromDialog);
        QVERIFY(!Session().Control<QPushButton>("Button2")->isEnabled());
    }

    void assemblerSourceAtStartIsAssembledAndLoaded() {
        Session().WriteFile("task2.vasm", ".ORG 8\n.START 8\nHLT\n.WORD 0o777\n");
        vorn::LoadAtStart(Form1(), "task2.vasm");
        QTRY_VERIFY(Session().Control<QPushButton>("Button2")->isEnabled());
        // HLT takes cell 8, where .ORG starts, so the .WORD lands in cell 9.
        QCOMPARE(Form1().State().Memory[9], 0777);
    }

    // The open dialog reads sizes, dates and types in Russian, on a machine
    // whose environment names no language and has no Russian locale.
    void openDialogTextsAreRussian() {
        QDir().mkdir("folder");
        Session().WriteFile("small.dat", "SA 8\n777\n");
        {
            QFile small("small.dat");
            // ReadWrite keeps the content, where WriteOnly alone would truncate it; the 9 bytes
            // are checked below. setFileTime needs the file open.
            QVERIFY(small.open(QIODevice::ReadWrite));
            QVERIFY(small.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                                      QFileDevice::FileModificationTime));
        }
        Session().WriteFile("large.dat", QByteArray(5000, ';'));
        QStringList types;
        QStringList sizes;
        QStringList dates;
        auto answered = Answer<QFileDialog>("Открыть", [&](QFileDialog* dialog) {
            // The dialog shows its file system model through a proxy. Paths are looked up in the
            // source model and mapped back, so the texts are those the dialog's views receive.
            const QAbstractProxyModel* view = dialog->proxyModel();
            QVERIFY(view != nullptr);
            const auto* files = qobject_cast<const QFileSystemModel*>(view->sourceModel());
            QVERIFY(files != nullptr);
            const auto text = [&](const QString& name, int column) {
                const QModelIndex index = files->index(QDir::current().absoluteFilePath(name), column);
                return view->mapFromSource(index).data().toString();
            };
            // QFileSystemModel gathers file details in the background, so the first read may come
            // too early. 5000 / 1024 = 4.88, written with a Russian decimal comma.
            QTRY_COMPARE(text("large.dat", 1), QString("4,88 кБ"));
            // Columns of QFileSystemModel: 1 is the size, 2 the type, 3 the modification date.
            sizes << text("small.dat", 1) << text("large.dat", 1);
            types << text("folder", 2);
            dates << text("small.dat", 3);
            dialog->reject();
        });
        Form1().findChild<QAction*>("N2")->trigger();
        // Checked without waiting: the dialog has been answered and closed by the time trigger()
        // returns.
        QVERIFY(*answered);
        QCOMPARE(sizes, QStringList({"9 байт", "4,88 кБ"}));
        QCOMPARE(types, QStringList({"Папка"}));
        QCOMPARE(dates, QStringList({"05.03.2024 14:07"}));
    }
};

int main(int argc, char* argv[]) {
    // As the program does, in an environment that names no language (or in
    // the one given, for tests/window_title_locale_test.sh).
    if (qEnvironmentVariableIsEmpty("VORN_KEEP_LOCALE")) {
        qunsetenv("LANGUAGE");
        qunsetenv("LANG");
        // LC_ALL outranks LANG and the single LC_ variables, so those needn't be cleared one by
        // one.
        qputenv("LC_ALL", "C.UTF-8");
    }
    // Comes after the environment is settled and before the application object, because Qt takes
    // up the locale while that object is constructed.
    vorn::UseAvailableLocale();
    vorn::Application app(argc, argv);
    UiStartUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_start_up_test.moc"
