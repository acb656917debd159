// The windows under load: Step held down with the memory window shown, loads
// while a search result box stays open, failed loads right after good ones,
// messages that quote megabytes, and Exit in the middle of a long run. Every modal box is answered from the
// test.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
#include <map>
#include <memory>
#include <string>

#include "core/loader/test_file_loader.h"
#include "core/machine/instruction_cycle.h"
#include "core/text/memory_text.h"
#include "tests/support/answer_modal.h"
#include "tests/support/program_session.h"
#include "ui/application.h"
#include "ui/program_windows.h"

namespace {

// Cell 8 adds cell 20 to R1, cell 9 stores R1 into cell 21, cell 10 jumps
// back to cell 8: it never halts and changes memory at every third step.
const char kCountingLoop[] = "SA 8\n030024\n020025\n0140010\nSA 20\n1\nRA 8\n";

const QString kErrorBox = "Ошибка выполнения операции";
const QString kResultBox = "Результаты поиска";

// Answers every modal window whose title it knows, as often as one comes,
// while it lives; counts the answers by title. A later answer for a title
// replaces the earlier one.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    void On(const QString& title, Answer answer) {
        auto& owner = owners_[title];
        owner = std::make_unique<QObject>();
        counts_[title] = vorn::test_support::AnswerEvery<QWidget>(owner.get(), title, std::move(answer));
    }
    int Count(const QString& title) const { return counts_.count(title) ? *counts_.at(title) : 0; }

private:
    std::map<QString, std::unique_ptr<QObject>> owners_;
    std::map<QString, std::shared_ptr<int>> counts_;
};

void ClickOk(QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    QVERIFY(box != nullptr);
    box->button(QMessageBox::Ok)->click();
}

// The machine as the core alone leaves it after loading content and n Steps.
vorn::MachineState Reference(const QByteArray& content, int steps, const QString& file) {
    vorn::MachineState state;
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(content);
    out.close();
    vorn::LoadTestFile(state, file.toStdString(), {});
    for (int i = 0; i < steps; ++i) vorn::StepProgram(state);
    return state;
}

}  // namespace

class UiStressTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vorn::test_support::ProgramSession> session_;
    std::unique_ptr<ModalAnswers> answers_;

    vorn::TForm1& Form1() { return session_->Form1(); }
    template <typename T = QPushButton>
    T* Control(const char* name) {
        return session_->Control<T>(name);
    }
    bool CommandsOn() { return Control("Button2")->isEnabled() && Control<QAction>("N6")->isEnabled(); }

    // The grid row of cell and the register lines show state.
    void VerifyMemoryWindowShows(const vorn::MachineState& state, int cell) {
        const vorn::MemoryRow texts = vorn::MemoryRowTexts(state.Memory[cell]);
        for (int column = 1; column <= 8; ++column) {
            QCOMPARE(session_->GridText(cell, column), QString::fromStdString(texts[column - 1]));
        }
        QStringList labels;
        for (const QLabel* label : session_->Windows().form2.findChildren<QLabel*>()) labels << label->text();
        for (const std::string& line : vorn::RegisterLines(state)) {
            QVERIFY2(labels.contains(QString::fromStdString(line)), line.c_str());
        }
    }

    // Searches for text in base 16 from cell 0; the result box stays open.
    void SearchHex(const QString& text) {
        answers_->On("Введите информацию о слове", [text](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("Edit1")->setText(text);
            for (QRadioButton* item : dialog->findChildren<QRadioButton*>()) {
                if (item->text() == "шестнадцатеричная (16)") item->click();
            }
            dialog->findChild<QSpinBox*>("SpinEdit1")->setValue(0);
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        Control("Button5")->click();
    }

    QList<QMessageBox*> ResultBoxes() {
        QList<QMessageBox*> boxes;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box != nullptr && box->isVisible() && box->windowTitle() == kResultBox) boxes << box;
        }
        return boxes;
    }

private slots:
    void init() {
        answers_ = std::make_unique<ModalAnswers>();
        answers_->On(kErrorBox, ClickOk);
        session_ = std::make_unique<vorn::test_support::ProgramSession>();
        QVERIFY(session_->HasFolder());
        QVERIFY(vorn::test_support::WaitForActive(&Form1()));
    }

    void cleanup() {
        answers_.reset();
        session_.reset();
    }

    // Step held down: thousands of Steps in a row, from the push button and
    // the toolbar, each painted in the memory window before the next.
    void stepHeldDownWithTheMemoryWindowShown() {
        constexpr int kSteps = 3000;
        session_->Load(kCountingLoop);
        Control("Button4")->click();
        QVERIFY(vorn::test_support::WaitForExposed(&session_->Windows().form2));
        for (int step = 0; step < kSteps; ++step) {
            QWidget* control =
                step % 2 ? static_cast<QWidget*>(Control<QToolButton>("ToolButton4")) : Control("Button3");
            QTest::mouseClick(control, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        const vorn::MachineState expected = Reference(kCountingLoop, kSteps, "reference.dat");
        QVERIFY(Form1().State() == expected);
        QCOMPARE(session_->Grid()->selectionModel()->selectedRows().value(0).row(), int{expected.SAK});
        VerifyMemoryWindowShows(expected, 21);
        QCOMPARE(answers_->Count(kErrorBox), 0);
    }

    // Loads, good and failed, while a search result box stays open: the box
    // keeps its text, the loads their usual outcome.
    void loadsWhileASearchResultBoxIsOpen() {
        session_->Load("SA 10\n377\nRA 8\n");
        SearchHex("ff");
        QTRY_COMPARE(ResultBoxes().size(), 1);
        QMessageBox* box = ResultBoxes().front();
        const QString text = box->text();

        session_->Load("SA 11\n377\nRA 8\n");
        QVERIFY(CommandsOn());
        session_->Load("SA 12\n18\n");
        QVERIFY(!CommandsOn());
        QCOMPARE(answers_->Count(kErrorBox), 1);
        QCOMPARE(ResultBoxes(), QList<QMessageBox*>{box});
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isModal());

        // A further search shows a box of its own, with the new memory.
        session_->Load("SA 12\n377\nRA 8\n");
        SearchHex("ff");
        QTRY_COMPARE(ResultBoxes().size(), 2);
        for (QMessageBox* open : ResultBoxes()) open->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(ResultBoxes().isEmpty());
    }

    // A failed load right after a successful one, again and again: the
    // commands go off, the memory window keeps the last good load, the
    // machine keeps what the failed file's first lines stored.
    void failedLoadRightAfterASuccessfulOne() {
        session_->Load("RA 8\n");
        Control("Button4")->click();
        QVERIFY(session_->Windows().form2.isVisible());
        for (int round = 1; round <= 100; ++round) {
            const QByteArray number = QByteArray::number(round, 8);
            session_->Load("SA 20\n" + number + "\nRA 8\n");
            QVERIFY(CommandsOn());
            session_->Load(round % 2 ? "SA 21\n" + number + "\n9\n"
                                     : QByteArray("SA 21\n" + number + "\nSA 3\n"));
            QVERIFY(!CommandsOn());
            QCOMPARE(int{Form1().State().Memory[21]}, round);
            QCOMPARE(session_->GridText(20, 8), QString::number(round));
            QCOMPARE(session_->GridText(21, 8), QString::number(round - 1));
            QFile::remove("program.dat");
            Form1().LoadFile("program.dat");
            QCOMPARE(answers_->Count(kErrorBox), 2 * round);
        }
    }

    // Messages that quote a test file line of 64 MB or a pasted search text
    // of a megabyte: each box comes up at once with the start of the text,
    // cut and marked with an ellipsis.
    void hugeMessagesAreCutForTheirBox_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("start");
        QTest::addRow("load") << kErrorBox << "Неправильный формат секции пускового адреса \"RA    ";
        QTest::addRow("search") << "Необработанная ошибка"
                                << "Программная ошика\nОписание:\n\"'1111";
    }

    void hugeMessagesAreCutForTheirBox() {
        QFETCH(QString, caption);
        QFETCH(QString, start);
        QString shown;
        answers_->On(caption, [&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            shown = box->text();
            box->button(box->buttons().size() == 1 ? QMessageBox::Ok : QMessageBox::No)->click();
        });
        if (caption == kErrorBox) {
            session_->Load("RA" + QByteArray(64 << 20, ' ') + "\n");
        } else {
            session_->Load("RA 8\n");
            answers_->On("Введите информацию о слове", [](QWidget* dialog) {
                dialog->findChild<QLineEdit*>("Edit1")->setText(QString(1 << 20, '1'));
                for (QRadioButton* item : dialog->findChildren<QRadioButton*>()) {
                    if (item->text() == "десятеричная (10)") item->click();
                }
                dialog->findChild<QPushButton*>("Button1")->click();
            });
            Control("Button5")->click();
        }
        QCOMPARE(answers_->Count(caption), 1);
        QVERIFY(shown.startsWith(start));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shown.size(), 4097);
    }

    // Exit while a run is under way: the run stops between two instructions
    // and the program ends, with the memory window and a result box open.
    void exitWhileALongRunIsUnderWay() {
        session_->Load(kCountingLoop);
        Control("Button4")->click();
        SearchHex("1");
        QTRY_COMPARE(ResultBoxes().size(), 1);
        answers_->On("Выполнение программы", [this](QWidget*) { Control("Button6")->click(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(vorn::test_support::kPatience);
        QTimer::singleShot(0, this, [this] { Control("Button2")->click(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(answers_->Count("Выполнение программы"), 1);
        QVERIFY(!Form1().isVisible());
        QCOMPARE(Form1().findChild<QProgressDialog*>(), nullptr);
        const vorn::MachineState& state = Form1().State();
        QVERIFY(state.SAK >= 8 && state.SAK <= 10);
        // The last instruction executed: the jump back, or the one before SAK.
        QCOMPARE(int{state.RK}, int{vorn::Pattern(state.Memory[state.SAK == 8 ? 10 : state.SAK - 1])});
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiStressTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_stress_test.moc"
