// Every window driven by the keyboard alone: the focus at start, the tab
// order, Enter and Space on the focused push button, the main menu from Alt
// and F10, the test file list, the open dialog, the word search dialog and its
// result, the memory grid, the About box and the message boxes.
#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "tests/support/session_test.h"
#include "ui/application.h"

namespace {

// Cell 8 loads R1 from cell 12, cell 9 stores it into cell 13, cell 10 halts.
const char kCopyProgram[] = "SA 8\n010014\n020015\n0\n0\n777\nRA 8\n";

// Where a key goes: the open popup menu, else the focus of the topmost modal
// window, else the focused widget. A box that has just opened has its focus
// before the platform reports it active, so the key goes to the box and not
// to the window beneath it.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    return QApplication::activeWindow();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = KeyTarget();
    QVERIFY(target != nullptr);
    QTest::keyClick(target, key, modifiers);
}

void Type(const QString& text) {
    QTest::keyClicks(KeyTarget(), text);
}

// Alt pressed and released alone, as the desktop delivers it.
void TapAlt() {
    QWidget* target = KeyTarget();
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The window has the keyboard (the desktop gives it back to the main window
// when a box closes).
bool Activate(QWidget* window) {
    window->activateWindow();
    return vorn::test_support::WaitForActive(window);
}

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

}  // namespace

class UiKeyboardTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    // Tabs until the named control has the focus; false if it never comes.
    bool TabTo(const QString& name) {
        for (int stop = 0; stop < 20 && FocusName() != name; ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return FocusName() == name;
    }
    // Moves through the open menu until the entry is active.
    static bool ArrowTo(QMenu* menu, const QString& objectName) {
        for (int step = 0; step < 20; ++step) {
            if (menu->activeAction() != nullptr && menu->activeAction()->objectName() == objectName) {
                return true;
            }
            QTest::keyClick(menu, Qt::Key_Down);
        }
        return false;
    }

private slots:
    void focusStartsOnButton1AndTabVisitsOnlyPushButtons() {
        QCOMPARE(FocusName(), QString("Button1"));
        for (QToolButton* button : Form1().findChildren<QToolButton*>()) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        Session().Load(kCopyProgram);
        QStringList visited;
        for (int stop = 0; stop < 6; ++stop) {
            visited << FocusName();
            Press(Qt::Key_Tab);
        }
        visited.sort();
        QCOMPARE(visited, QStringList({"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"}));
        QCOMPARE(FocusName(), QString("Button1"));
    }

    void enterAndSpacePressTheFocusedPushButton_data() {
        QTest::addColumn<int>("key");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }

    void enterAndSpacePressTheFocusedPushButton() {
        QFETCH(int, key);
        Session().Load(kCopyProgram);
        QVERIFY(TabTo("Button3"));
        Press(Qt::Key(key));
        QCOMPARE(Form1().State().SAK, 9);
        QVERIFY(TabTo("Button2"));
        Press(Qt::Key(key));
        QCOMPARE(Form1().State().Memory[13], 0777);
        QVERIFY(TabTo("Button4"));
        Press(Qt::Key(key));
        QVERIFY(Session().Windows().form2.isVisible());
        Press(Qt::Key(key));
        QVERIFY(!Session().Windows().form2.isVisible());
    }

    void altAndF10OpenTheMainMenu() {
        QMenuBar* menu = Form1().menuBar();
        auto* fileMenu = Form1().findChild<QMenu*>("N1");
        TapAlt();
        QCOMPARE(menu->activeAction(), fileMenu->menuAction());
        Press(Qt::Key_Down);
        QTRY_VERIFY(fileMenu->isVisible());
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        QTRY_VERIFY(!fileMenu->isVisible());
        Press(Qt::Key_F10);
        QTRY_VERIFY(fileMenu->isVisible());
        QCOMPARE(fileMenu->activeAction(), fileMenu->actions().constFirst());
        Press(Qt::Key_Escape);
        QTRY_VERIFY(!fileMenu->isVisible());
    }

    // Test file list: Enter opens it, the arrows choose, Enter loads.
    void testFileListAndOpenDialogByKeys() {
        Session().WriteFile("a.dat", kCopyProgram);
        Session().WriteFile("b.dat", "SA 8\n777\nRA 8\n");
        Press(Qt::Key_Return);
        auto* list = Form1().findChild<QMenu*>("PopupMenu1");
        QTRY_VERIFY(list->isVisible());
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        QCOMPARE(list->activeAction()->text(), QString("b.dat"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(Form1().findChild<QPushButton*>("Button2")->isEnabled());
        QCOMPARE(Form1().State().Memory[8], 0777);
        // The open dialog from the menu: a typed name and Enter load it.
        auto dialogShown = Answer<QFileDialog>("Открыть", [](QFileDialog* dialog) {
            // Typed into the file name, past the completion popup.
            QTest::keyClicks(dialog->focusWidget(), "a.dat");
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        Press(Qt::Key_F10);
        auto* fileMenu = Form1().findChild<QMenu*>("N1");
        QTRY_VERIFY(fileMenu->isVisible());
        QVERIFY(ArrowTo(fileMenu, "N2"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(*dialogShown);
        QTRY_COMPARE(Form1().State().Memory[8], 010014);
    }

    void wordSearchDialogByKeys() {
        Session().Load("SA 10\n377\nSA 255\n377\nRA 8\n");
        QVERIFY(TabTo("Button5"));
        Answer<QDialog>("Введите информацию о слове", [&](QDialog* dialog) {
            QVERIFY(Activate(dialog));
            QCOMPARE(FocusName(), QString("Edit1"));
            Type("255");
            Press(Qt::Key_Tab);
            Type("11");
            Press(Qt::Key_Tab);
            Press(Qt::Key_Down);  // from base 8 to base 10
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_Return);
        QMessageBox* result = nullptr;
        QTRY_VERIFY((result = Form1().findChild<QMessageBox*>()) != nullptr);
        QCOMPARE(result->text(), QString("Искомое слово найдено по адресам:\nFF (255)"));
        QTRY_VERIFY(QApplication::activeWindow() == result);
        Press(Qt::Key_Return);
        QTRY_VERIFY(Form1().findChild<QMessageBox*>() == nullptr);
        // Enter on the focused Отмена cancels; Esc cancels too.
        for (const bool withEscape : {false, true}) {
            bool closed = false;
            QVERIFY(Activate(&Form1()));
            Answer<QDialog>("Введите информацию о слове", [&](QDialog* dialog) {
                QVERIFY(Activate(dialog));
                if (withEscape) {
                    Press(Qt::Key_Escape);
                } else {
                    QVERIFY(TabTo("Button2"));
                    Press(Qt::Key_Return);
                }
                closed = !dialog->isVisible();
            });
            Press(Qt::Key_Return);
            QVERIFY(closed);  // and no result box came
            QCOMPARE(Form1().findChild<QMessageBox*>(), nullptr);
        }
    }

    void memoryGridByKeys() {
        Session().Load(kCopyProgram);
        QVERIFY(TabTo("Button4"));
        Press(Qt::Key_Return);
        vorn::TForm2& memory = Session().Windows().form2;
        QVERIFY(memory.isVisible());
        memory.activateWindow();
        QVERIFY(vorn::test_support::WaitForActive(&memory));
        QTableView* grid = Session().Grid();
        QCOMPARE(QApplication::focusWidget(), grid);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 2);
        Press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), 255);
    }

    // The debugger window's buttons take the focus: Enter and Space press
    // them.
    void debuggerWindowByKeys() {
        Session().Load(kCopyProgram);
        Press(Qt::Key_F12, Qt::ControlModifier);
        vorn::DebuggerWindow& debugger = Session().Windows().Debugger();
        QTRY_VERIFY(debugger.isVisible());
        QVERIFY(Activate(&debugger));
        auto* step = debugger.findChild<QToolButton*>("StepButton");
        step->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Return);
        QCOMPARE(Form1().State().SAK, 9);
        Press(Qt::Key_Space);
        QCOMPARE(Form1().State().SAK, 10);
    }

    // The About box: Enter on each button does that button's work; Esc and
    // Space close it too.
    void aboutBoxByKeys() {
        int messages = 0;
        bool stillOpenAfterMessage = false;
        Answer<QDialog>("О программе", [&](QDialog* about) {
            QVERIFY(Activate(about));
            QCOMPARE(FocusName(), QString("Button1"));
            Press(Qt::Key_Tab);
            QCOMPARE(FocusName(), QString("Button2"));
            Answer<QMessageBox>("О программе", [&](QMessageBox* box) {
                QVERIFY(Activate(box));
                ++messages;
                QCOMPARE(box->text().split('\n').size(), 2);
                Press(Qt::Key_Return);
            });
            Press(Qt::Key_Return);
            stillOpenAfterMessage = about->isVisible();
            QVERIFY(Activate(about));
            Press(Qt::Key_Tab);
            QCOMPARE(FocusName(), QString("Button1"));
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_F10);
        auto* helpMenu = Form1().findChild<QMenu*>("N10");
        Press(Qt::Key_Left);  // from the first menu round to the last, Справка
        QTRY_VERIFY(helpMenu->isVisible());
        QVERIFY(ArrowTo(helpMenu, "N12"));
        Press(Qt::Key_Return);
        QTRY_COMPARE(messages, 1);
        QVERIFY(stillOpenAfterMessage);
        QTRY_VERIFY(!Session().Windows().form4.isVisible());
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space}) {
            auto answered = Answer<QDialog>("О программе", [key](QDialog* about) {
                QVERIFY(Activate(about));
                // Space presses the focused button: the one that closes.
                about->findChild<QPushButton*>("Button1")->setFocus(Qt::TabFocusReason);
                Press(key);
            });
            Session().Windows().form4.exec();
            QVERIFY(*answered);
        }
    }

    // The operation error box and the unhandled-error box answer the keys.
    void messageBoxesByKeys() {
        auto warned = Answer<QMessageBox>("Ошибка выполнения операции", [](QMessageBox* box) {
            QVERIFY(Activate(box));
            Press(Qt::Key_Space);
        });
        Form1().ShowOperationError("Ошибка");
        QVERIFY(*warned);
        QAbstractButton* pressed = nullptr;
        auto asked = Answer<QMessageBox>("Необработанная ошибка", [&](QMessageBox* box) {
            QVERIFY(Activate(box));
            // Tab moves between Yes and No; Enter presses the one with the focus.
            QAbstractButton* no = box->button(QMessageBox::No);
            for (int stop = 0; stop < 3 && QApplication::focusWidget() != no; ++stop) {
                Press(Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), no);
            Press(Qt::Key_Return);
            pressed = box->clickedButton();
            QCOMPARE(pressed, no);
        });
        Form1().ApplicationException("abc");
        QVERIFY(*asked);
        QVERIFY(pressed != nullptr);  // No: the program goes on
        QVERIFY(Form1().isVisible());
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiKeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_keyboard_test.moc"
