// The word search dialog on the real form. Every modal use is answered from a
// timer inside the dialog's own event loop.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "tests/support/waits.h"
#include "ui/Unit3.h"
#include "ui/window_placement.h"

using vorn::TForm3;

// Drives the search dialog with synthetic key presses, clicks and clipboard pastes, and checks
// both its controls and the request that AskSearchWord returns. Each test function, and each data
// row, gets a new form from init, so nothing carries over between them. A modal use goes through
// Ask, which queues the answer, enters the dialog's event loop and hands back the request once the
// dialog is closed. A failed QVERIFY inside an answer leaves only the lambda, so Ask has to close
// the form itself before the test can go on.
class SearchDialogTest : public QObject {
    Q_OBJECT

private:
    // Made in init and deleted in cleanup. The helpers below look a control up by object name at
    // each call, so no pointer into an earlier form is kept.
    TForm3* form_ = nullptr;

    QLineEdit* Edit1() const { return form_->findChild<QLineEdit*>("Edit1"); }
    QSpinBox* SpinEdit1() const { return form_->findChild<QSpinBox*>("SpinEdit1"); }
    QRadioButton* Item(int i) const {
        return form_->findChild<QRadioButton*>(QString("RadioGroup1Item%1").arg(i));
    }
    QPushButton* Button(const char* name) const { return form_->findChild<QPushButton*>(name); }

    // Runs AskSearchWord, doing `answer` once the dialog is up; the dialog is
    // closed by force if the answer leaves it open.
    TForm3::SearchRequest Ask(const std::function<void()>& answer) {
        bool answered = false;
        // Queued before AskSearchWord is entered, because that call blocks until the dialog
        // closes; the zero timer then fires inside the dialog's loop. Capturing locals by
        // reference works because Ask is still on the stack while that loop runs.
        QTimer::singleShot(0, form_, [&] {
            answered = QApplication::activeModalWidget() == form_ && vorn::test_support::WaitForActive(form_);
            if (answered) {
                answer();
            }
            // A form still visible was not finished by its answer, for example because a check
            // returned from the lambda early. Rejecting it lets AskSearchWord return, and clearing
            // the flag turns the case into a failure below.
            if (form_->isVisible()) {
                answered = false;
                form_->reject();
            }
        });
        const TForm3::SearchRequest request = form_->AskSearchWord();
        // qFail records the failure but does not leave the function, so the request is still
        // returned and the caller runs on to its own checks.
        if (!answered) {
            QTest::qFail("the dialog was not closed by its answer", __FILE__, __LINE__);
        }
        return request;
    }

    // Types characters as key presses, each with its own text.
    static void Type(QWidget* widget, const QString& characters) {
        for (const QChar c : characters) {
            // Only backspace gets its real key code. The rest carry Key_unknown, so the character
            // is known from the event's text alone, which works for Cyrillic as well as for ASCII.
            const int key = c == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }

private slots:
    void init() { form_ = new TForm3; }
    void cleanup() {
        delete form_;
        form_ = nullptr;
    }

    void creationState() {
        QCOMPARE(form_->windowTitle(), QString("Введите информацию о слове"));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        // Shown, it is wider than its design only where the caption needs it.
        form_->show();
        // A caption that needs less than 253 leaves the width at 253, while one that needs 300
        // makes it 300. The height is 205 either way, and the size must still be fixed after the
        // widening.
        QCOMPARE(form_->size(), QSize(std::max(253, vorn::CaptionWidth(form_->windowTitle())), 205));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        form_->hide();
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(Edit1()->text(), QString());
        QVERIFY(Item(1)->isChecked());
        QCOMPARE(SpinEdit1()->value(), 0);
        QCOMPARE(SpinEdit1()->minimum(), 0);
        QCOMPARE(SpinEdit1()->maximum(), 255);
        QVERIFY(Button("Button1")->isDefault());
        QCOMPARE(Button("Button2")->text(), QString("Отмена"));
        QCOMPARE(form_->findChild<QLabel*>("Label2")->text(), QString("Скакой ячейки начинать поиск: "));
    }

    void keyFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addRow("digits") << "0123456789"
                                << "0123456789";
        QTest::addRow("hex letters") << "abcdefABCDEF"
                                     << "abcdefABCDEF";
        QTest::addRow("other letters") << "gGxXzZ"
                                       << "";
        QTest::addRow("minus, blank, bar") << "-1 2|3"
                                           << "123";
        QTest::addRow("punctuation") << "+.,;#"
                                     << "";
        QTest::addRow("cyrillic") << "жАВ"
                                  << "";
        // Backspace has to pass the filter and still delete: the text goes 1, 12, 1, 13.
        QTest::addRow("backspace") << "12\b3"
                                   << "13";
    }
    void keyFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        form_->show();
        Type(Edit1(), typed);
        QCOMPARE(Edit1()->text(), kept);
    }

    // Navigation and editing keys reach the edit; pasting is not filtered.
    void editingKeysAndPaste() {
        form_->show();
        QTest::keyClicks(Edit1(), "1234");
        // From 1234, Home and Delete leave 234, Right and Backspace take away the 2, and End puts
        // the f last, which gives 34f.
        QTest::keyClick(Edit1(), Qt::Key_Home);
        QTest::keyClick(Edit1(), Qt::Key_Delete);
        QTest::keyClick(Edit1(), Qt::Key_Right);
        QTest::keyClick(Edit1(), Qt::Key_Backspace);
        QTest::keyClick(Edit1(), Qt::Key_End);
        QTest::keyClicks(Edit1(), "f");
        QCOMPARE(Edit1()->text(), QString("34f"));
        QApplication::clipboard()->setText("-7|x");
        QTest::keyClick(Edit1(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Edit1()->text(), QString("34f-7|x"));
        // No length limit.
        QApplication::clipboard()->setText(QString(40000, u'7'));
        QTest::keyClick(Edit1(), Qt::Key_V, Qt::ControlModifier);
        // The 7 characters already in the edit plus the 40000 pasted ones.
        QCOMPARE(Edit1()->text().size(), 40007);
    }

    // The number after the bar is not the base itself: bases 4, 8, 10 and 16 give 2, 4, 0 and 8.
    // The text 1F comes through unchanged even for base 4, so the dialog does not check digits
    // against the chosen base.
    void requestForEachBase_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("request");
        QTest::addRow("base 4") << 0 << "1F|2";
        QTest::addRow("base 8") << 1 << "1F|4";
        QTest::addRow("base 10") << 2 << "1F|0";
        QTest::addRow("base 16") << 3 << "1F|8";
    }
    void requestForEachBase() {
        QFETCH(int, item);
        QFETCH(QString, request);
        const TForm3::SearchRequest asked = Ask([&] {
            QTest::keyClicks(Edit1(), "1F");
            QTest::mouseClick(Item(item), Qt::LeftButton);
            QTest::mouseClick(Button("Button1"), Qt::LeftButton);
        });
        QCOMPARE(QString::fromStdString(asked.text), request);
        QCOMPARE(asked.startCell, 0);
    }

    // Enter in the edit is the default button; the request keeps pasted text
    // as it is (UTF-8).
    void enterAccepts() {
        const TForm3::SearchRequest asked = Ask([&] {
            // insert sends no key events, so the key filter does not see this text. It holds a bar
            // of its own, so only the last bar of the request parts the text from the base number,
            // here 4 for the initially checked item.
            Edit1()->insert("ж|1");
            QTest::keyClick(Edit1(), Qt::Key_Return);
        });
        QCOMPARE(QString::fromStdString(asked.text), QString("ж|1|4"));
    }

    void nothingToSearch_data() {
        QTest::addColumn<int>("way");
        QTest::addRow("Отмена") << 0;
        QTest::addRow("Esc") << 1;
        QTest::addRow("close box") << 2;
        QTest::addRow("OK with empty text") << 3;
    }
    void nothingToSearch() {
        QFETCH(int, way);
        const TForm3::SearchRequest asked = Ask([&] {
            // The cancelling ways start from a filled edit, so their empty request must come from
            // the cancellation and not from an empty text.
            if (way != 3) {
                QTest::keyClicks(Edit1(), "12");
            }
            switch (way) {
                case 0:
                    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
                    break;
                case 1:
                    QTest::keyClick(Edit1(), Qt::Key_Escape);
                    break;
                case 2:
                    form_->close();
                    break;
                default:
                    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
                    break;
            }
        });
        QVERIFY(asked.text.empty());
    }

    // The start cell as typed and confirmed with Enter in the spin box.
    void startCell_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cell");
        QTest::addRow("in range") << "17" << 17;
        QTest::addRow("maximum") << "255" << 255;
        // Numbers out of range are clamped, even when they fit no integer: 99999999999 exceeds 32
        // bits and the longer rows exceed 64. Text that forms no number gives 0, whereas a refused
        // letter is just dropped, so 1x2 becomes 12.
        QTest::addRow("above") << "300" << 255;
        QTest::addRow("far above") << "99999999999" << 255;
        QTest::addRow("beyond any integer") << "99999999999999999999" << 255;
        QTest::addRow("far below") << "-99999999999999999999" << 0;
        QTest::addRow("below") << "-5" << 0;
        QTest::addRow("sign alone") << "-" << 0;
        QTest::addRow("no number") << "1-2" << 0;
        QTest::addRow("letters refused") << "1x2" << 12;
        QTest::addRow("nothing") << "" << 0;
    }
    void startCell() {
        QFETCH(QString, typed);
        QFETCH(int, cell);
        // No row expects 40, so a start cell that wrongly kept its earlier value shows, notably in
        // the row that types nothing.
        SpinEdit1()->setValue(40);
        const TForm3::SearchRequest asked = Ask([&] {
            QTest::keyClicks(Edit1(), "7");
            QTest::keyClick(SpinEdit1(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(SpinEdit1(), Qt::Key_Delete);
            QTest::keyClicks(SpinEdit1(), typed);
            // One Return must both settle the typed text as the value and accept the dialog.
            QTest::keyClick(SpinEdit1(), Qt::Key_Return);
        });
        QCOMPARE(QString::fromStdString(asked.text), QString("7|4"));
        QCOMPARE(int(asked.startCell), cell);
    }

    // The next use opens with the last text selected, the last base and start
    // cell, and the focus in the edit; a cancelled use keeps them too.
    void keepsItsValues() {
        const TForm3::SearchRequest first = Ask([&] {
            QTest::keyClicks(Edit1(), "ff");
            QTest::mouseClick(Item(3), Qt::LeftButton);
            SpinEdit1()->setValue(12);
            QTest::mouseClick(Button("Button1"), Qt::LeftButton);
        });
        QCOMPARE(QString::fromStdString(first.text), QString("ff|8"));
        Ask([&] { QTest::mouseClick(Button("Button2"), Qt::LeftButton); });
        QString selected;
        bool focused = false;
        const TForm3::SearchRequest again = Ask([&] {
            selected = Edit1()->selectedText();
            // The focus may arrive a little after activation, so it is waited for. The selection
            // is read before any key is sent, since typing would replace it.
            focused = vorn::test_support::WaitUntil([&] { return Edit1()->hasFocus(); });
            QTest::keyClick(Edit1(), Qt::Key_Enter);
        });
        QCOMPARE(selected, QString("ff"));
        QVERIFY(focused);
        QCOMPARE(QString::fromStdString(again.text), QString("ff|8"));
        QCOMPARE(int(again.startCell), 12);
    }

    void tabOrder() {
        const QList<QWidget*> expected = {Edit1(), SpinEdit1(), Item(1), Button("Button1"),
                                          Button("Button2")};
        QList<QWidget*> visited;
        Ask([&] {
            // The focus is read before each Tab, so the first entry is the control focused on
            // opening, and where the last Tab leads is not checked. Of the radio buttons only the
            // checked one, Item(1), is a stop.
            for (int i = 0; i < expected.size(); ++i) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus);
                // The focus can be on the line edit inside the spin box, which counts as the spin
                // box itself.
                visited.append(focus == SpinEdit1()->findChild<QLineEdit*>() ? SpinEdit1() : focus);
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            form_->reject();
        });
        QCOMPARE(visited, expected);
    }

    // The arrow keys move the check between the base items.
    void arrowKeysChooseTheBase() {
        const TForm3::SearchRequest asked = Ask([&] {
            QTest::keyClicks(Edit1(), "10");
            QTest::keyClick(Edit1(), Qt::Key_Tab);
            QTest::keyClick(SpinEdit1(), Qt::Key_Tab);
            QTest::keyClick(Item(1), Qt::Key_Down);
            QTest::keyClick(Item(2), Qt::Key_Down);
            QTest::keyClick(Item(3), Qt::Key_Return);
        });
        QVERIFY(Item(3)->isChecked());
        QCOMPARE(QString::fromStdString(asked.text), QString("10|8"));
    }
};

// Supplies main with a QApplication and runs the private slots. The moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SearchDialogTest)
#include "search_dialog_test.moc"
