#pragma once

// What a widget test does to a listing of cells as the student does it: a
// word typed in place with F2 and Enter, an entry chosen from a row's context
// menu. Qt Test, header-only.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace vorn::test_support {

// F2 at the row and column, the text typed over the editor's, then Enter.
// The editor hands its text on once back in the event loop; with an error it
// stays open.
inline void TypeInPlace(QAbstractItemView& view, int row, int column, const QString& text) {
    QTRY_VERIFY(view.findChildren<QLineEdit*>().isEmpty());  // the last editor has gone
    view.setCurrentIndex(view.model()->index(row, column));
    QTest::keyClick(&view, Qt::Key_F2);
    auto* editor = view.findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The entry of the context menu of a row, chosen once the menu is up; false
// when the menu had no such entry or did not come up.
inline bool ChooseFromContextMenu(QAbstractItemView& view, int row, const QString& entry) {
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        poll.stop();
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                chosen = true;
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();  // no such entry: the test fails at once
    });
    poll.start(5);
    const QRect cell = view.visualRect(view.model()->index(row, 1));
    emit view.customContextMenuRequested(cell.center());
    return chosen;
}

}  // namespace vorn::test_support
