// Message boxes and dialogs on the screen: wide enough for their captions,
// successive search results cascaded, a text taller than the screen in a
// scrolling area, dialogs at the same place every time, and a test file list
// of thousands of files in one column that scrolls within the screen.
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <map>
#include <memory>

#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/window_placement.h"
#include "ui/workbench/workbench_window.h"

namespace {

// Cells 10 and 255 hold 377 (octal); every other cell holds 0.
const char kTwoCells[] = "SA 10\n377\nSA 255\n377\nRA 8\n";

// The open result boxes of the main window, in the order they came.
QList<QMessageBox*> ResultBoxes(const QWidget& mainWindow) {
    QList<QMessageBox*> boxes;
    for (QMessageBox* box : mainWindow.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
        if (box->isVisible() && box->windowTitle() == "Результаты поиска") {
            boxes << box;
        }
    }
    return boxes;
}

QRect Desktop(const QWidget& window) {
    return window.screen()->availableGeometry();
}

}  // namespace

class UiBoxesTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    // Where the keyboard's keys go: to the popup that is up, else to the
    // widget with the focus.
    static QWidget* KeyTarget() {
        QWidget* popup = QApplication::activePopupWidget();
        return popup != nullptr ? popup : QApplication::focusWidget();
    }

    // Word search for `text` in base 8 from cell 0, answered in the dialog.
    void Search(const QString& text) {
        auto asked = Answer<QDialog>("Введите информацию о слове", [text](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("Edit1")->setText(text);
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        Session().Control<QPushButton>("Button5")->click();
        QVERIFY(*asked);
    }

private slots:
    void everyBoxIsAsWideAsItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addRow("operation error") << "Ошибка выполнения операции";
        QTest::addRow("unhandled error") << "Необработанная ошибка";
        QTest::addRow("About message") << "О программе";
    }

    void everyBoxIsAsWideAsItsCaption() {
        QFETCH(QString, caption);
        int width = 0;
        auto answered = Answer<QMessageBox>(caption, [&](QMessageBox* box) {
            width = box->width();
            box->button(box->buttons().constFirst() == box->button(QMessageBox::Yes) ? QMessageBox::No
                                                                                     : QMessageBox::Ok)
                ->click();
        });
        if (caption == "Ошибка выполнения операции") {
            Form1().ShowOperationError("x");
        } else if (caption == "Необработанная ошибка") {
            Form1().ApplicationException("x");
        } else {
            auto about = Answer<QDialog>("О программе", [](QDialog* form4) {
                form4->findChild<QPushButton*>("Button2")->click();
                form4->close();
            });
            Session().Windows().form4.exec();
        }
        QVERIFY(*answered);
        QVERIFY2(width >= vorn::CaptionWidth(caption), qPrintable(QString::number(width)));
    }

    // The search dialog grows to its caption; its controls keep their places.
    void searchDialogAndResultBoxFitTheirCaptions() {
        Session().Load(kTwoCells);
        QSize dialogSize;
        QRect okButton;
        auto asked = Answer<QDialog>("Введите информацию о слове", [&](QDialog* dialog) {
            dialogSize = dialog->size();
            okButton = dialog->findChild<QPushButton*>("Button1")->geometry();
            dialog->findChild<QLineEdit*>("Edit1")->setText("1");
            dialog->findChild<QPushButton*>("Button1")->click();
        });
        Session().Control<QPushButton>("Button5")->click();
        QVERIFY(*asked);
        QVERIFY(dialogSize.width() >= std::max(253, vorn::CaptionWidth("Введите информацию о слове")));
        QCOMPARE(dialogSize.height(), 205);
        QCOMPARE(okButton, QRect(176, 88, 75, 25));
        QCOMPARE(ResultBoxes(Form1()).size(), 1);
        QVERIFY(ResultBoxes(Form1()).constFirst()->width() >= vorn::CaptionWidth("Результаты поиска"));
    }

    // The first result box stands clear of the main window, on the screen:
    // the next click or Enter goes to the main window's controls.
    void theFirstResultBoxLeavesTheMainWindowFree() {
        Session().Load(kTwoCells);
        Search("377");
        QTRY_COMPARE(ResultBoxes(Form1()).size(), 1);
        const QMessageBox* box = ResultBoxes(Form1()).constFirst();
        QVERIFY(!box->frameGeometry().intersects(Form1().frameGeometry()));
        QVERIFY(Desktop(*box).contains(box->frameGeometry()));
    }

    // Each further result box stands a step below and to the right of the one
    // before, within the screen.
    void resultBoxesOfSuccessiveSearchesCascade() {
        Session().Load(kTwoCells);
        for (int search = 0; search < 3; ++search) {
            Search("377");
            QTRY_COMPARE(ResultBoxes(Form1()).size(), search + 1);
        }
        const QList<QMessageBox*> boxes = ResultBoxes(Form1());
        for (int i = 1; i < boxes.size(); ++i) {
            const QPoint step = boxes[i]->frameGeometry().topLeft() - boxes[i - 1]->frameGeometry().topLeft();
            QVERIFY2(step.x() > 0 && step.y() > 0, qPrintable(QString("%1,%2").arg(step.x()).arg(step.y())));
            QVERIFY(Desktop(*boxes[i]).contains(boxes[i]->frameGeometry().topLeft()));
        }
        // A box closed in the middle: the next one follows the last still open.
        boxes[2]->close();
        Search("377");
        QTRY_COMPARE(ResultBoxes(Form1()).size(), 3);
        QCOMPARE(ResultBoxes(Form1()).last()->frameGeometry().topLeft(), boxes[2]->frameGeometry().topLeft());
    }

    // The 256 addresses of a search for 0 in zeroed memory are taller than the
    // screen: they scroll within the box, which stays within the screen.
    void textTallerThanTheScreenScrolls() {
        Session().Load("SA 10\n0\nRA 10\n");
        Search("0");
        QTRY_COMPARE(ResultBoxes(Form1()).size(), 1);
        QMessageBox* box = ResultBoxes(Form1()).constFirst();
        QStringList lines{"Искомое слово найдено по адресам:"};
        for (int cell = 0; cell < 256; ++cell) {
            lines << QString("%1 (%2)").arg(cell, 2, 16, QChar('0')).toUpper().arg(cell);
        }
        QCOMPARE(box->text(), lines.join('\n'));
        QVERIFY(box->frameGeometry().height() <= Desktop(*box).height());
        auto* area = box->findChild<QScrollArea*>("TextArea");
        QVERIFY(area != nullptr);
        QCOMPARE(qobject_cast<QLabel*>(area->widget())->text(), box->text());
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        // The keyboard scrolls it: Tab reaches it, Page Down goes on to the
        // last line.
        QCOMPARE(area->focusPolicy(), Qt::StrongFocus);
        for (int page = 0; page < 20; ++page) {
            QTest::keyClick(area, Qt::Key_PageDown);
        }
        QCOMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
        // The last address is reachable: scrolled to the end, it is in view.
        const QRect shown(QPoint(0, area->verticalScrollBar()->value()), area->viewport()->size());
        QVERIFY(shown.bottom() >= area->widget()->height() - 1);
        // A short text keeps the plain box.
        Search("377");
        QTRY_COMPARE(ResultBoxes(Form1()).size(), 2);
        QCOMPARE(ResultBoxes(Form1()).last()->findChild<QScrollArea*>("TextArea"), nullptr);
    }

    // The search dialog and the About box open centred, at the same place
    // each time.
    void dialogsOpenAtTheSamePlaceEveryTime() {
        Session().Load(kTwoCells);
        QList<QRect> searchPlaces;
        QList<QRect> aboutPlaces;
        for (int time = 0; time < 2; ++time) {
            auto asked = Answer<QDialog>("Введите информацию о слове", [&](QDialog* dialog) {
                searchPlaces << dialog->frameGeometry();
                dialog->reject();
            });
            Session().Control<QPushButton>("Button5")->click();
            QVERIFY(*asked);
            auto shown = Answer<QDialog>("О программе", [&](QDialog* dialog) {
                aboutPlaces << dialog->frameGeometry();
                dialog->reject();
            });
            Session().Windows().form4.exec();
            QVERIFY(*shown);
        }
        QCOMPARE(searchPlaces[0], searchPlaces[1]);
        QCOMPARE(aboutPlaces[0], aboutPlaces[1]);
        const QPoint centre = Desktop(Form1()).center();
        QVERIFY((searchPlaces[0].center() - centre).manhattanLength() <= 2);
        QVERIFY((aboutPlaces[0].center() - centre).manhattanLength() <= 2);
    }

    // A name typed into the open, the assembler or the task dialog and
    // Enter, as a student does it: the name completer's strip goes with the
    // dialog, and the program has the keyboard again, Tab moving its focus.
    void aTypedNameAndEnterLeaveNoCompleterBehind_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("suffix");
        QTest::addRow("open") << "N2"
                              << "Открыть"
                              << ".dat";
        QTest::addRow("assembler") << "AssembleEntry"
                                   << "Ассемблировать и загрузить"
                                   << ".vasm";
        QTest::addRow("task") << "TaskEntry"
                              << "Открыть задание"
                              << ".vtask";
        QTest::addRow("workbench") << "OpenAction"
                                   << "Открыть исходный текст"
                                   << ".vasm";
    }

    void aTypedNameAndEnterLeaveNoCompleterBehind() {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, suffix);
        const std::map<QString, QByteArray> contents{{".dat", "SA 8\n0\n"},
                                                     {".vasm", "        .ORG 16\n        HLT\n"},
                                                     {".vtask", "task Сумма\ncase Один\n  expect M8=0\n"}};
        for (const char* name : {"sum", "sub"}) Session().WriteFile(name + suffix, contents.at(suffix));
        QPointer<QWidget> strip;
        auto chosen = Answer<QFileDialog>(title, [&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // The dialog reads its folder in the background, and the strip
            // offers only the names read when the keys come.
            auto* files = dialog->findChild<QFileSystemModel*>();
            QVERIFY(files != nullptr);
            QTRY_VERIFY(files->rowCount(files->index(dialog->directory().absolutePath())) >= 2);
            QTest::keyClicks(KeyTarget(), "su");
            QTRY_VERIFY(name->completer()->popup()->isVisible());
            strip = name->completer()->popup();
            QTest::keyClicks(KeyTarget(), "m" + suffix);
            QTest::keyClick(KeyTarget(), Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        });
        // The workbench's entry is in the workbench's own menu.
        vorn::WorkbenchWindow* workbench = entry == "OpenAction" ? Form1().OpenWorkbench() : nullptr;
        (workbench != nullptr ? workbench->findChild<QAction*>(entry) : Session().Control<QAction>(entry))
            ->trigger();
        QVERIFY(*chosen);
        QWidget* opened = &Form1();
        if (workbench != nullptr) {
            opened = workbench;
            QVERIFY(workbench->FileName().endsWith("sum.vasm"));  // the source was opened
        } else if (suffix == ".vtask") {
            opened = Form1().findChild<QWidget*>("TaskWindow");
            QVERIFY(opened != nullptr && opened->isVisible());  // the task was opened
        } else {
            QVERIFY(Session().Control<QAction>("N5")->isEnabled());  // the file was loaded
        }
        // The workbench's dialog goes, and its strip with it.
        QVERIFY(workbench != nullptr || !strip.isNull());
        QVERIFY(strip.isNull() || !strip->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(vorn::test_support::WaitForActive(opened));
        // The task window stands beside the main window: either has the keyboard.
        QWidget* keyboard = QApplication::activeWindow();
        QVERIFY(keyboard == &Form1() || keyboard == opened);
        QWidget* before = QApplication::focusWidget();
        // In the workbench the keys go to the source, where Tab is a character.
        if (workbench == nullptr) QTest::keyClick(KeyTarget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->window(), keyboard);
        QVERIFY(workbench != nullptr || QApplication::focusWidget() != before);
        if (opened != &Form1()) opened->close();
    }

    // A teacher's folder: 5,000 test files. The list is one column in the
    // specified order at the specified place, and its end can be reached.
    void testFileListOfThousandsScrollsInOneColumn() {
        constexpr int kFiles = 5000;
        for (int file = 0; file < kFiles; ++file) {
            Session().WriteFile(QString("work%1.dat").arg(file, 4, 10, QChar('0')), "");
        }
        Session().Control<QPushButton>("Button1")->click();
        auto* list = Form1().findChild<QMenu*>("PopupMenu1");
        QTRY_VERIFY(list->isVisible());
        const QList<QAction*> entries = list->actions();
        QCOMPARE(entries.size(), kFiles + 1);
        QCOMPARE(entries.constFirst()->text(), QString("Открыть..."));
        QCOMPARE(entries.constLast()->text(), QString("work4999.dat"));
        const QPushButton* button1 = Session().Control<QPushButton>("Button1");
        const QPoint place =
            Form1().frameGeometry().topLeft() +
            QPoint(button1->x() + button1->width() + 3, button1->y() + button1->height() + 13);
        QCOMPARE(list->pos(), place);
        QVERIFY(list->geometry().bottom() <= Desktop(*list).bottom());
        QCOMPARE(list->actionGeometry(entries.constLast()).x(),
                 list->actionGeometry(entries.constFirst()).x());
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->activeAction(), entries.constLast());
        QVERIFY(list->rect().contains(list->actionGeometry(entries.constLast())));
        list->close();
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_boxes_test.moc"
