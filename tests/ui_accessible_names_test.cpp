// The accessible names of the added windows: a walk through the whole
// accessibility tree of the workbench, the debugger window, the guide and the
// task window, as a screen reader sees them. Every control a student can
// reach, its menus' entries included, has a name in Russian that says what it
// does, never its object name.
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "tests/support/sample_source.h"
#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/program_windows.h"
#include "ui/task_window.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace {

// The roles of what takes a click or the keyboard, or holds such controls.
bool IsControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::ScrollBar:
        case QAccessible::Grip:
        case QAccessible::Splitter:
        case QAccessible::EditableText:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::MenuBar:
        case QAccessible::MenuItem:
        case QAccessible::PopupMenu:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::PageTab:
        case QAccessible::PageTabList:
        case QAccessible::ToolBar:
        case QAccessible::StatusBar:
        case QAccessible::TitleBar:
        case QAccessible::Window:
        case QAccessible::Dialog:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}

// Whether the node is a control a student reaches: one of the roles above; a
// widget that paints itself and takes clicks (a leaf of its own, as the
// editor's margin), but not a scroll area's viewport or a tool bar's
// separator; a text that takes the keyboard (the guide's page); a text of the
// status line.
bool IsControl(QAccessibleInterface& node, bool inStatusLine) {
    const QAccessible::Role role = node.role();
    if (IsControlRole(role)) return true;
    const auto* widget = qobject_cast<const QWidget*>(node.object());
    if (widget == nullptr) return false;
    if (role == QAccessible::Client)
        return node.childCount() == 0 && widget->objectName() != "qt_scrollarea_viewport" &&
               widget->inherits("QToolBarSeparator") == false;
    if (role == QAccessible::StaticText) return inStatusLine || (widget->focusPolicy() & Qt::TabFocus) != 0;
    return false;
}

struct Walk {
    QStringList faults;
    int checked = 0;
};

// An entry of the recent files' menu is named by the file it opens, its
// whole path (the list is the user's, whatever other runs opened).
bool IsRecentFileEntry(QAccessibleInterface& node) {
    QAccessibleInterface* menu = node.parent();
    return node.role() == QAccessible::MenuItem && menu != nullptr && menu->object() != nullptr &&
           menu->object()->objectName() == "RecentFilesMenu" && node.text(QAccessible::Name).contains('/');
}

// Walks the tree under node: every visible control, and every entry of the
// menus, shown or not.
void WalkTree(QAccessibleInterface* node, int depth, bool inStatusLine, Walk& walk) {
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    if (node == nullptr || depth > 20) return;
    const QAccessible::Role role = node->role();
    const bool menu = role == QAccessible::MenuItem || role == QAccessible::PopupMenu;
    if (node->state().invisible && !menu) return;
    if (IsControl(*node, inStatusLine) && !IsRecentFileEntry(*node)) {
        const QString name = node->text(QAccessible::Name);
        const QObject* object = node->object();
        const QString objectName = object != nullptr ? object->objectName() : QString();
        if (!name.contains(cyrillic) || name == objectName)
            walk.faults << QStringLiteral("%1 (%2, role %3): «%4»")
                               .arg(object != nullptr ? object->metaObject()->className() : "", objectName)
                               .arg(role)
                               .arg(name);
        ++walk.checked;
    }
    for (int i = 0; i < node->childCount(); ++i)
        WalkTree(node->child(i), depth + 1, inStatusLine || role == QAccessible::StatusBar, walk);
}

}  // namespace

class UiAccessibleNamesTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private:
    void Verify(QWidget* window, int least) {
        QVERIFY(vorn::test_support::WaitForExposed(window));
        Walk walk;
        WalkTree(QAccessible::queryAccessibleInterface(window), 0, false, walk);
        QVERIFY2(walk.faults.isEmpty(), qPrintable(walk.faults.join('\n')));
        QVERIFY2(walk.checked >= least, qPrintable(QString::number(walk.checked)));
    }

private slots:
    // The workbench with a program loaded, longer than the editor (its scroll
    // bar shows), a mistake marked, the recent files in their menu and the
    // find and replace bar open: its menus, tool bar, docks and their tables,
    // the editor and its margin, the messages, the status line.
    void workbench() {
        Session().WriteFile("copy.vasm", QByteArray(vorn::test_support::kCellCopySource) +
                                             QByteArray("; пусто\n").repeated(80));
        vorn::WorkbenchWindow* w = Form1().OpenWorkbench("copy.vasm");
        w->findChild<QAction*>("AssembleAction")->trigger();
        w->Editor()->appendPlainText("LD R1, #5");
        w->CheckNow();
        w->findChild<QAction*>("ReplaceAction")->trigger();
        emit w->findChild<QMenu*>("RecentFilesMenu")->aboutToShow();
        Verify(w, 70);
    }

    // The context menu of a cell of the workbench's listing, while it is up.
    void cellMenu() {
        Session().WriteFile("copy.vasm", vorn::test_support::kCellCopySource);
        vorn::WorkbenchWindow* w = Form1().OpenWorkbench("copy.vasm");
        w->findChild<QAction*>("AssembleAction")->trigger();
        QVERIFY(vorn::test_support::WaitForExposed(w));
        auto* listing = w->findChild<QTableView*>("WorkbenchListing");
        Walk walk;
        QString name;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            poll.stop();
            name = menu->accessibleName();
            WalkTree(QAccessible::queryAccessibleInterface(menu), 0, false, walk);
            menu->close();
        });
        poll.start(5);
        emit listing->customContextMenuRequested(
            listing->visualRect(listing->model()->index(41, 1)).center());
        QCOMPARE(name, QString("Действия с ячейкой 29 (41)"));
        QVERIFY2(walk.faults.isEmpty(), qPrintable(walk.faults.join('\n')));
        QCOMPARE(walk.checked, 4);  // the menu and its three entries
    }

    void debugger() {
        Session().Load("SA 8\n010014\n000000\n");
        Form1().findChild<QAction*>("DebuggerEntry")->trigger();
        Verify(&Session().Windows().Debugger(), 10);
    }

    void guide() {
        Form1().findChild<QAction*>("GuideEntry")->trigger();
        QWidget* guide = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "GuideWindow") guide = top;
        QVERIFY(guide != nullptr);
        Verify(guide, 3);
    }

    void taskWindow() {
        Form1().OpenTask(VORN_SOURCE_DIR "/examples/tasks/max.vtask");
        auto* task = Form1().findChild<vorn::TaskWindow*>("TaskWindow");
        QVERIFY(task != nullptr);
        Verify(task, 3);
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiAccessibleNamesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_accessible_names_test.moc"
