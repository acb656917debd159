/*
 * Lays out a labelled field for each entry of kRegisters and turns typed text back into register
 * values. Show stores the machine state, which ShowValue reads to fill a field and Take uses to
 * interpret input. An accepted value leaves only through registerEdited; state_ itself changes
 * only at the next Show.
 */
#include "ui/register_edits.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/emulator/hand_input.h"
#include "core/text/debugging_text.h"
#include "ui/change_mark.h"
#include "ui/hand_edit_delegate.h"
#include "ui/kept_paintings.h"

namespace vorn {
RegisterEdits::RegisterEdits(QWidget* parent, int columns) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (const RegisterInfo& info : kRegisters) {
        const int index = static_cast<int>(info.name);
        const QString name = QString::fromLatin1(info.text.data(), static_cast<qsizetype>(info.text.size()));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name + QStringLiteral("Edit"));
        edit->setAccessibleName(QString::fromStdString(RegisterFieldName(info.text)));
        auto* label = new QLabel(name, this);
        label->setBuddy(edit);
        // Each register takes two grid columns, so columns must not be zero: with columns 2, index
        // 3 puts its label at row 1, column 2 and its field at column 3.
        grid->addWidget(label, index / columns, 2 * (index % columns));
        grid->addWidget(edit, index / columns, 2 * (index % columns) + 1);
        edits_[static_cast<std::size_t>(index)] = edit;
        KeepFieldPaintings(*edit);
        connect(edit, &QLineEdit::returnPressed, this, [this, n = info.name] { Take(n); });
        connect(edit, &QLineEdit::editingFinished, this, [this, n = info.name] {
            // Return emits this signal too, with the focus still in the field, so a refused text
            // stays for correction; leaving the field restores the value.
            if (!edits_[static_cast<std::size_t>(n)]->hasFocus()) ShowValue(n);
        });
    }
}

// The mark is the field's palette, dark text on the mark colour under any
// palette: a style sheet would polish the field and lay out the window anew at
// every command. Only the marks that come or go are set, and only new texts.
void RegisterEdits::Show(const MachineState& state, const std::bitset<kRegisterCount>& changed) {
    state_ = state;
    for (const RegisterInfo& info : kRegisters) {
        const auto index = static_cast<std::size_t>(info.name);
        QLineEdit* edit = edits_[index];
        const bool marked = changed.test(index);
        if (marked != marked_.test(index)) {
            QPalette colours;  // resolves nothing: the window's palette
            if (marked) {
                colours.setColor(QPalette::Base, ChangeMarkColour());
                colours.setColor(QPalette::Text, Qt::black);
            }
            edit->setPalette(colours);
        }
        // Text being typed survives a refresh; a focused field not yet edited still follows the
        // machine.
        if (!edit->hasFocus() || !edit->isModified()) ShowValue(info.name);
    }
    marked_ = changed;
}

void RegisterEdits::ShowValue(RegisterName name) {
    QLineEdit* edit = edits_[static_cast<std::size_t>(name)];
    const QString text = QString::number(RegisterValue(RegistersOf(state_), name));
    if (edit->text() != text) edit->setText(text);
    // Needed even when setText was skipped: typing back the same number leaves the flag set, and
    // Show would then pass over the focused field.
    edit->setModified(false);
    if (!edit->toolTip().isEmpty()) edit->setToolTip({});
}

void RegisterEdits::Take(RegisterName name) {
    QLineEdit* edit = edits_[static_cast<std::size_t>(name)];
    const HandInput input = RegisterInput(edit->text().toStdString(), name, state_);
    if (ShowInputError(*edit, input)) return;
    // Cleared before the signal, so that a Show called from a slot can update this field while it
    // has the focus.
    edit->setModified(false);
    emit registerEdited(name, *input.value);
}

}  // namespace vorn
