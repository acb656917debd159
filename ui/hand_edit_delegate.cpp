/*
 * Edits cell values as text, with one check function deciding both whether Enter may end the
 * editing and whether a value reaches the model. createEditor ties the cell's index to the editor,
 * eventFilter uses it through ShowsError to hold back Enter on an error, and setModelData checks
 * once more before writing. Painting is separate: paint turns the cell's look into a key and lets
 * kept_ reuse the pixels.
 */
#include "ui/hand_edit_delegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

namespace vorn {

bool ShowInputError(QLineEdit& field, const HandInput& input) {
    if (input.value) {
        field.setToolTip({});
        return false;
    }
    const QString error = QString::fromStdString(input.error);
    // Columns count from 1 and cursor positions from 0, so column 3 puts the cursor before the
    // third character; column 0 leaves it alone. The move comes before the rectangle is read, so
    // that the tip opens at the fault.
    if (input.column > 0) field.setCursorPosition(static_cast<int>(input.column) - 1);
    field.setToolTip(error);
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QToolTip::showText(field.mapToGlobal(cursor.bottomLeft()), error, &field);
    return true;
}

HandEditDelegate::HandEditDelegate(Check check, QObject* parent)
    : QStyledItemDelegate(parent), check_(std::move(check)) {}

void HandEditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem look = option;
    initStyleOption(&look, index);
    const QBrush background = look.backgroundBrush;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Only the plain looks are kept: a cell with the focus (whose frame may
    // reach beyond the cell), an icon, a check box or a patterned background
    // paints itself.
    if (view == nullptr || (look.state & QStyle::State_HasFocus) || !look.icon.isNull() ||
        (look.features & QStyleOptionViewItem::HasCheckIndicator) ||
        (background.style() != Qt::NoBrush && background.style() != Qt::SolidPattern)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QPalette::ColorGroup group = look.palette.currentColorGroup();
    const QPalette& colours = look.palette;
    // Whatever can change the pixels belongs in this key, or a cell would show the painting of
    // another look. The size stays empty because PaintCell fills it in, with the pixel ratio.
    // Alignment and brush style share one number: right and vertically centred (130) on a solid
    // brush (1 << 16) gives 65666.
    KeptCellPaintings::Key key{
        look.text,
        {},
        {colours.color(group, QPalette::Text).rgba(), colours.color(group, QPalette::Base).rgba(),
         colours.color(group, QPalette::Highlight).rgba(),
         colours.color(group, QPalette::HighlightedText).rgba(), background.color().rgba(),
         colours.color(group, QPalette::Window).rgba()},
        {int(look.state), int(look.features), int(look.displayAlignment) | background.style() << 16,
         int(look.textElideMode)},
        look.font};
    // PaintCell calls back with the painter's origin at the cell's corner, so the rectangle moves
    // to 0, 0 and keeps its size.
    QStyleOptionViewItem atOrigin = option;
    atOrigin.rect.moveTopLeft(QPoint(0, 0));
    kept_.PaintCell(*painter, option.rect, std::move(key), KeptCellPaintings::UnderCells(option),
                    [&](QPainter& into) { QStyledItemDelegate::paint(&into, atOrigin, index); });
}

QWidget* HandEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A persistent index follows its cell when rows are inserted or removed during the editing, so
    // the check is still asked about the right one.
    editor->setProperty("modelIndex", QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

bool HandEditDelegate::ShowsError(QWidget* editor) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return false;
    const QModelIndex index = editor->property("modelIndex").value<QPersistentModelIndex>();
    return ShowInputError(*line, check_(index, line->text()));
}

void HandEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    // Leaving the editor commits without passing the Enter check, so text with no value is dropped
    // here and the model keeps its old one.
    const HandInput input = check_(index, line->text());
    if (input.value) model->setData(index, static_cast<uint>(*input.value), Qt::EditRole);
}

bool HandEditDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        // Returning true keeps the key from the stock filter, which would commit and close the
        // editor.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor != nullptr && ShowsError(editor))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vorn
