#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QCheckBox;

namespace vorn {

// Find and replace in the editor: a bar below it, shown by Найти and
// Заменить, hidden by Escape.
class FindReplaceBar : public QWidget {
    Q_OBJECT
public:
    FindReplaceBar(QPlainTextEdit* editor, QWidget* parent = nullptr);

    // Shows the bar with the selection (if any) as the text to find.
    void ShowFind(bool withReplace);
    bool FindNext(bool backwards = false);
    void ReplaceOne();
    int ReplaceAll();

    QLineEdit* FindText() const { return find_; }
    QLineEdit* ReplaceText() const { return replace_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* editor_;
    QLineEdit* find_;
    QLineEdit* replace_;
    QCheckBox* caseSensitive_;
};

}  // namespace vorn
