#pragma once

#include <QFileDialog>

namespace vorn {

// Shows the file dialog's sizes and types in Russian ("3,54 кБ", "Папка"),
// where the toolkit's own texts stay English, and sizes it and its columns so
// that every column's header and texts can be read.
void UseRussianFileTexts(QFileDialog& dialog);

// A file dialog that closes its name completer's strip before it closes
// itself. A name typed and Enter accept the dialog while the strip is up;
// left to the toolkit, the strip stays on the screen, takes the next click,
// and no window gets the keyboard back.
class CompleterClosingFileDialog : public QFileDialog {
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;

protected:
    void done(int result) override;
};

// A dialog that opens one existing file, starting in the working directory,
// with the given filter first and "Все файлы (*)" after it: a
// CompleterClosingFileDialog with the Russian texts.
QFileDialog* NewOpenFileDialog(QWidget* parent, const QString& caption, const QString& objectName,
                               const QString& filter);

}  // namespace vorn
