#include "ui/hand_edit_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace vorn {

bool ShowInputError(QLineEdit& field, const HandInput& input) {
    if (input.value) {
        field.setToolTip({});
        return false;
    }
    const QString error = QString::fromStdString(input.error);
    if (input.column > 0) field.setCursorPosition(static_cast<int>(input.column) - 1);
    field.setToolTip(error);
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QToolTip::showText(field.mapToGlobal(cursor.bottomLeft()), error, &field);
    return true;
}

HandEditDelegate::HandEditDelegate(Check check, QObject* parent)
    : QStyledItemDelegate(parent), check_(std::move(check)) {}

QWidget* HandEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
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
    const HandInput input = check_(index, line->text());
    if (input.value) model->setData(index, static_cast<uint>(*input.value), Qt::EditRole);
}

bool HandEditDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor != nullptr && ShowsError(editor))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vorn
