// Widgets painted from kept paintings against twins that paint themselves:
// through states that come and go again (texts, marks, a disabled widget, a
// new size, positions of a scroll bar, the looks of a grid's cells), each
// kept widget shows on the screen exactly what its twin shows. A state that
// a kept painting's key forgets shows the painting of another.
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

#include "tests/support/on_screen.h"
#include "tests/support/waits.h"
#include "ui/application.h"
#include "ui/change_mark.h"
#include "ui/hand_edit_delegate.h"
#include "ui/kept_paintings.h"

namespace {

using vorn::test_support::OnScreen;
using vorn::test_support::PaintedAnew;

// The desktop's style that the program's style draws over, for a twin to
// paint with; none when the program's style is not in place.
std::unique_ptr<QStyle> DesktopStyle() {
    const auto* program = qobject_cast<QProxyStyle*>(QApplication::style());
    if (program == nullptr) return nullptr;
    return std::unique_ptr<QStyle>(QStyleFactory::create(program->baseStyle()->name()));
}

// A window's colours: dark ones, or the default.
QPalette WindowColours(bool dark) {
    QPalette colours;
    if (dark) {
        colours.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
        colours.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
        colours.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        colours.setColor(QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A));
        colours.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    }
    return colours;
}

// Two views of the model in their window, shown: rows selected whole, and
// neither takes the focus, which one of them would show alone.
bool ShowTwinTables(QWidget& window, QTableView& kept, QTableView& twin, QStandardItemModel& model) {
    for (QTableView* view : {&kept, &twin}) {
        view->setModel(&model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setFocusPolicy(Qt::NoFocus);
    }
    window.show();
    return vorn::test_support::WaitForExposed(&window);
}

// A label, a field and a scroll bar each beside its twin, in one window.
struct Twins {
    QWidget window;
    QLabel label{&window};
    QLabel labelTwin{&window};
    QLineEdit field{&window};
    QLineEdit fieldTwin{&window};
    QScrollBar bar{Qt::Vertical, &window};
    QScrollBar barTwin{Qt::Vertical, &window};

    Twins() {
        window.resize(400, 260);
        label.setGeometry(10, 10, 300, 16);
        labelTwin.setGeometry(10, 30, 300, 16);
        field.setGeometry(10, 60, 120, 24);
        fieldTwin.setGeometry(140, 60, 120, 24);
        bar.setGeometry(300, 60, 17, 180);
        barTwin.setGeometry(330, 60, 17, 180);
        for (QScrollBar* each : {&bar, &barTwin}) each->setRange(0, 240);
        // Neither twin takes the focus, which one of them would show alone.
        for (QLineEdit* each : {&field, &fieldTwin}) each->setFocusPolicy(Qt::NoFocus);
        for (QLabel* each : {&label, &labelTwin}) {
            QPalette palette = each->palette();
            palette.setColor(QPalette::Window, vorn::ChangeMarkColour());
            each->setPalette(palette);
        }
        vorn::KeepLabelPaintings(label);
        vorn::KeepFieldPaintings(field);
        vorn::KeepScrollBarPaintings(bar);
    }
};

}  // namespace

class UiKeptPaintingsTest : public QObject {
    Q_OBJECT

private slots:
    void keptWidgetsShowWhatTheirTwinsPaint() {
        Twins twins;
        twins.window.show();
        QVERIFY(vorn::test_support::WaitForExposed(&twins.window));
        struct State {
            const char* text;
            bool marked;
            bool enabled;
            int width;
            int position;
        };
        // A state is kept once it comes again after another; each state
        // after that differs from a kept one in one thing its key holds.
        const char* ra = "RA(10)=248;  RA(16)=F8;  RA(2)=11111000";
        const char* r1 = "R1(10)=-971; R1(16)=FC35";
        const State states[] = {
            {ra, false, true, 300, 0},   {r1, true, true, 300, 120},   {ra, false, true, 300, 0},
            {ra, true, true, 300, 240},  {ra, false, false, 300, 120}, {ra, false, true, 200, 0},
            {r1, true, true, 300, 120},  {r1, true, false, 300, 0},    {ra, false, true, 300, 240},
            {ra, false, true, 300, 120},
        };
        for (const State& state : states) {
            const QString text = QString::fromLatin1(state.text);
            for (QLabel* label : {&twins.label, &twins.labelTwin}) {
                label->setText(text);
                label->setAutoFillBackground(state.marked);
                label->setEnabled(state.enabled);
                label->resize(state.width, label->height());
                label->update();
            }
            for (QLineEdit* field : {&twins.field, &twins.fieldTwin}) {
                field->setText(text.left(state.width / 20));
                field->setEnabled(state.enabled);
                field->update();
            }
            for (QScrollBar* bar : {&twins.bar, &twins.barTwin}) {
                bar->setValue(state.position);
                bar->update();
            }
            const QByteArray where = text.toLatin1() + " " + QByteArray::number(state.position);
            QVERIFY(PaintedAnew(twins.labelTwin));
            QVERIFY2(OnScreen(twins.label) == OnScreen(twins.labelTwin), where);
            QVERIFY2(OnScreen(twins.field) == OnScreen(twins.fieldTwin), where);
            QVERIFY2(OnScreen(twins.bar) == OnScreen(twins.barTwin), where);
        }
    }

    // The program's style draws a field's frame from a kept picture: through
    // marks, states and sizes that come and go again, a field shows exactly
    // what the desktop's own style paints.
    void fieldFramesShowWhatTheDesktopStylePaints() {
        QWidget window;
        window.resize(300, 120);
        QLineEdit kept(&window);
        QLineEdit twin(&window);
        const std::unique_ptr<QStyle> desktop = DesktopStyle();
        QVERIFY(desktop != nullptr);
        twin.setStyle(desktop.get());
        // Neither takes the focus, which one of them would show alone.
        for (QLineEdit* field : {&kept, &twin}) field->setFocusPolicy(Qt::NoFocus);
        window.show();
        QVERIFY(vorn::test_support::WaitForExposed(&window));
        struct State {
            bool marked;
            bool enabled;
            bool readOnly;
            int width;
        };
        const State states[] = {{false, true, false, 77}, {true, true, false, 77},  {false, false, false, 77},
                                {true, true, true, 120},  {false, true, false, 77}, {true, true, false, 77}};
        for (const State& state : states) {
            QPalette colours;
            if (state.marked) {
                colours.setColor(QPalette::Base, vorn::ChangeMarkColour());
                colours.setColor(QPalette::Text, Qt::black);
            }
            int x = 10;
            for (QLineEdit* field : {&kept, &twin}) {
                field->setPalette(colours);
                field->setEnabled(state.enabled);
                field->setReadOnly(state.readOnly);
                field->setText(QStringLiteral("-12345"));
                field->setGeometry(x, 10, state.width, 22);
                x += 140;
            }
            QVERIFY(PaintedAnew(twin));
            QVERIFY2(OnScreen(kept) == OnScreen(twin), qPrintable(QString::number(state.width)));
        }
    }

    // The program's style draws a scroll bar at rest from two kept pictures:
    // at every position, in both orientations, short and long, disabled and
    // under a dark palette, a bar shows exactly what the desktop's style paints.
    void scrollBarsShowWhatTheDesktopStylePaints() {
        QWidget window;
        window.resize(700, 360);
        const std::unique_ptr<QStyle> desktop = DesktopStyle();
        QVERIFY(desktop != nullptr);
        struct Shape {
            Qt::Orientation orientation;
            int length;
            int maximum;
            bool enabled;
            bool dark;        // the window's colours
            bool ownButtons;  // the bar's own, on the same window
        };
        // The same bar comes again under other colours and disabled, so that
        // a picture kept for one state would show in another.
        const Shape shapes[] = {
            {Qt::Vertical, 330, 40, true, false, false}, {Qt::Vertical, 330, 40, true, true, false},
            {Qt::Vertical, 330, 40, true, false, true},  {Qt::Vertical, 330, 40, false, false, false},
            {Qt::Vertical, 180, 255, true, true, false}, {Qt::Horizontal, 300, 60, true, false, false},
            {Qt::Horizontal, 200, 9, true, true, false}};
        for (const Shape& shape : shapes) {
            QScrollBar kept(shape.orientation, &window);
            QScrollBar twin(shape.orientation, &window);
            twin.setStyle(desktop.get());
            const QSize size =
                shape.orientation == Qt::Vertical ? QSize(17, shape.length) : QSize(shape.length, 17);
            kept.setGeometry(QRect(QPoint(10, 10), size));
            twin.setGeometry(
                QRect(shape.orientation == Qt::Vertical ? QPoint(40, 10) : QPoint(10, 40), size));
            window.setPalette(WindowColours(shape.dark));
            for (QScrollBar* bar : {&kept, &twin}) {
                if (shape.ownButtons) {
                    QPalette own = bar->palette();
                    own.setColor(QPalette::Button, QColor(0xC8, 0xD8, 0xF0));
                    bar->setPalette(own);
                }
                bar->setRange(0, shape.maximum);
                bar->setPageStep(10);
                bar->setEnabled(shape.enabled);
                bar->show();
            }
            window.show();
            QVERIFY(vorn::test_support::WaitForExposed(&window));
            for (int position = 0; position <= shape.maximum; position += shape.maximum / 40 + 1) {
                for (QScrollBar* bar : {&kept, &twin}) {
                    bar->setValue(position);
                    bar->update();
                }
                QVERIFY(PaintedAnew(twin));
                QVERIFY2(
                    OnScreen(kept) == OnScreen(twin),
                    qPrintable(
                        QStringLiteral("%1 of %2, %3").arg(position).arg(shape.maximum).arg(shape.length)));
            }
        }
    }

    // The program's style skips the rows' panels that the toolkit's own style
    // leaves empty: a view shows what the desktop's style paints, with and
    // without alternate rows and a selected row, disabled and dark.
    void rowPanelsShowWhatTheDesktopStylePaints() {
        const std::unique_ptr<QStyle> desktop = DesktopStyle();
        QVERIFY(desktop != nullptr);
        QWidget window;
        window.resize(420, 160);
        QStandardItemModel model(5, 3);
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                model.setItem(row, column, new QStandardItem(QString::number(row * 10 + column)));
        QTableView kept(&window);
        QTableView twin(&window);
        twin.setStyle(desktop.get());
        kept.setGeometry(0, 0, 200, 160);
        twin.setGeometry(210, 0, 200, 160);
        QVERIFY(ShowTwinTables(window, kept, twin, model));
        struct Look {
            bool alternating;
            int selectedRow;  // none below 0
            bool enabled;
            bool dark;
        };
        const Look looks[] = {{false, -1, true, false}, {true, -1, true, false}, {false, 2, true, false},
                              {true, 1, true, true},    {true, 3, false, false}, {false, 0, false, true}};
        for (const Look& look : looks) {
            window.setPalette(WindowColours(look.dark));
            for (QTableView* view : {&kept, &twin}) {
                view->setAlternatingRowColors(look.alternating);
                view->clearSelection();
                if (look.selectedRow >= 0) view->selectRow(look.selectedRow);
                view->setEnabled(look.enabled);
                view->viewport()->update();
            }
            QVERIFY(PaintedAnew(*twin.viewport()));
            QVERIFY2(OnScreen(*kept.viewport()) == OnScreen(*twin.viewport()),
                     qPrintable(QStringLiteral("alternating %1, row %2, enabled %3, dark %4")
                                    .arg(look.alternating)
                                    .arg(look.selectedRow)
                                    .arg(look.enabled)
                                    .arg(look.dark)));
        }
    }

    // The grid's cells: texts, their marks and the selected row come and go.
    void keptCellsShowWhatTheStockDelegatePaints() {
        QWidget window;
        window.resize(420, 200);
        QStandardItemModel model(6, 3);
        QTableView kept(&window);
        QTableView twin(&window);
        kept.setGeometry(0, 0, 200, 200);
        twin.setGeometry(210, 0, 200, 200);
        kept.setItemDelegate(new vorn::HandEditDelegate({}, &kept));
        twin.setItemDelegate(new QStyledItemDelegate(&twin));
        QVERIFY(ShowTwinTables(window, kept, twin, model));
        for (int round = 0; round < 4; ++round) {
            for (int row = 0; row < model.rowCount(); ++row) {
                for (int column = 0; column < model.columnCount(); ++column) {
                    QStandardItem* item =
                        new QStandardItem(QString::number((row + round) % 3 * 1000 + column));
                    if ((row + round) % 4 == 0) {
                        item->setBackground(vorn::ChangeMarkColour());
                        item->setForeground(Qt::black);
                    }
                    model.setItem(row, column, item);
                }
            }
            for (QTableView* view : {&kept, &twin}) view->selectRow(round % 2 == 0 ? 1 : 4);
            QVERIFY(PaintedAnew(*twin.viewport()));
            QVERIFY2(OnScreen(*kept.viewport()) == OnScreen(*twin.viewport()),
                     qPrintable(QString::number(round)));
        }
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiKeptPaintingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_kept_paintings_test.moc"
