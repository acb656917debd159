#pragma once

#include <QStyledItemDelegate>

#include <functional>

#include "core/emulator/hand_input.h"
#include "ui/kept_cell_paintings.h"

class QLineEdit;

namespace vorn {

// Shows the error of input at the field it was typed in, the cursor where the
// fault is; false when input has a value and so no error.
bool ShowInputError(QLineEdit& field, const HandInput& input);

// Edits a value in place as a line of text: Enter takes it only when check
// finds a value, else the error stands at the editor, its cursor where the
// fault is, and the editing goes on; Escape or leaving the editor with an
// error drops the edit. The value goes to the model as an unsigned 16-bit
// pattern in the edit role. Cells paint as the stock delegate paints them,
// from the kept paintings of their looks.
class HandEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Check = std::function<HandInput(const QModelIndex& index, const QString& text)>;

    HandEditDelegate(Check check, QObject* parent);

    // The stock painting, kept for each cell's look.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The error of the editor's text, shown at the editor; false when none.
    bool ShowsError(QWidget* editor) const;

    Check check_;
    mutable KeptCellPaintings kept_;
};

}  // namespace vorn
