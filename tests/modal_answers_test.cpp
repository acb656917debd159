// How widget tests answer modal windows: in the order the answers were
// given, by title and type, nested, every time; and a modal window that no
// answer expects fails its test at once, naming its title, instead of
// hanging it.
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "tests/support/answer_modal.h"
#include "ui/application.h"

using vorn::test_support::AnswerEvery;
using vorn::test_support::AnswerModal;
using vorn::test_support::ModalAnswers;

namespace {

// Shows a box modally, as the program does, and gives the button that
// closed it.
int ShowBox(const QString& title, const QString& text = "текст") {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    return box.exec();
}

QString LastFault() {
    const QStringList& faults = ModalAnswers::Instance().Faults();
    return faults.isEmpty() ? QString() : faults.last();
}

}  // namespace

class ModalAnswersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QObject> answers_;

private slots:
    void init() { answers_ = std::make_unique<QObject>(); }
    void cleanup() { answers_.reset(); }

    void answersComeInTheOrderGivenEachFromInsideItsWindow() {
        QStringList seen;
        auto first = AnswerModal<QMessageBox>(answers_.get(), "Окно", [&](QMessageBox* box) {
            QCOMPARE(QApplication::activeModalWidget(), box);
            seen << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        auto second = AnswerModal<QMessageBox>(answers_.get(), "Окно", [&](QMessageBox* box) {
            seen << box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(ShowBox("Окно", "первое"), int{QMessageBox::Ok});
        QVERIFY(*first && !*second);
        QCOMPARE(ShowBox("Окно", "второе"), int{QMessageBox::Cancel});
        QVERIFY(*second);
        QCOMPARE(seen, QStringList({"первое", "второе"}));
    }

    // An answer gives the answer of the window that it opens itself.
    void anAnswerAnswersTheWindowItOpens() {
        bool innerAnswered = false;
        auto outer = AnswerModal<QDialog>(answers_.get(), "Внешнее", [&](QDialog* dialog) {
            AnswerModal<QMessageBox>(answers_.get(), "Внутреннее", [&](QMessageBox* box) {
                innerAnswered = true;
                box->accept();
            });
            ShowBox("Внутреннее");
            dialog->accept();
        });
        QDialog dialog;
        dialog.setWindowTitle("Внешнее");
        QCOMPARE(dialog.exec(), int{QDialog::Accepted});
        QVERIFY(*outer && innerAnswered);
    }

    void anEveryAnswerAnswersAsOftenAsItsWindowComes() {
        auto count =
            AnswerEvery<QMessageBox>(answers_.get(), "Снова", [](QMessageBox* box) { box->accept(); });
        for (int i = 0; i < 5; ++i) ShowBox("Снова");
        QCOMPARE(*count, 5);
    }

    // Each of these windows is one that no answer expects: the guard fails
    // the test (the expected failure), names the window and closes it.
    void anUnexpectedWindowFailsTheTestAndIsClosed_data() {
        QTest::addColumn<QString>("answered");
        QTest::addColumn<bool>("asFileDialog");
        QTest::addColumn<bool>("lapsed");
        QTest::addRow("no answer at all") << QString() << false << false;
        QTest::addRow("an answer for another title") << "Другое" << false << false;
        QTest::addRow("an answer for another type") << "Незваное" << true << false;
        QTest::addRow("an answer whose owner went") << "Незваное" << false << true;
    }

    void anUnexpectedWindowFailsTheTestAndIsClosed() {
        QFETCH(QString, answered);
        QFETCH(bool, asFileDialog);
        QFETCH(bool, lapsed);
        auto owner = std::make_unique<QObject>();
        std::shared_ptr<bool> pending;
        if (asFileDialog) {
            pending = AnswerModal<QFileDialog>(owner.get(), answered,
                                               [](QFileDialog* dialog) { dialog->reject(); });
        } else if (!answered.isEmpty()) {
            pending =
                AnswerModal<QMessageBox>(owner.get(), answered, [](QMessageBox* box) { box->accept(); });
        }
        if (lapsed) owner.reset();
        QEXPECT_FAIL("", "the guard fails the test on the window", Continue);
        QCOMPARE(ShowBox("Незваное"), int{QDialog::Rejected});  // returns: the guard closed it
        QCOMPARE(LastFault(), QString("Незваное"));
        QVERIFY(pending == nullptr || !*pending);
    }

    // A modal window shown without a loop of its own is answered from the
    // loop that runs next.
    void aWindowShownWithoutItsOwnLoopIsAnsweredToo() {
        auto answered =
            AnswerModal<QDialog>(answers_.get(), "Без цикла", [](QDialog* dialog) { dialog->accept(); });
        QDialog dialog;
        dialog.setWindowTitle("Без цикла");
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(*answered);
        QVERIFY(!dialog.isVisible());
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    ModalAnswersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "modal_answers_test.moc"
