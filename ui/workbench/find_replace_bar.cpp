/*
 * Searches and edits a plain text editor's document from two line edits and a case check box. The
 * constructor wires Enter and the buttons to the search and replace methods, and ShowFind opens
 * the bar with or without its second row. The fields are read afresh at each call, and the
 * editor's own cursor is the search position, so FindNext goes on from wherever the user or
 * ReplaceOne left it. ReplaceAll instead walks the document from its start with cursors of its
 * own.
 */
#include "ui/workbench/find_replace_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "core/text/accessible_text.h"
#include "ui/core_text.h"

namespace vorn {
namespace {

// Auto-default is off so that Enter typed in a field does not also press a button when the bar
// stands in a dialog.
QPushButton* NewButton(const QString& text, const QString& accessible, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(accessible);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

FindReplaceBar::FindReplaceBar(QPlainTextEdit* editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      find_(new QLineEdit(this)),
      replace_(new QLineEdit(this)),
      caseSensitive_(new QCheckBox(QStringLiteral("С учётом регистра"), this)) {
    setObjectName(QStringLiteral("FindReplaceBar"));
    find_->setObjectName(QStringLiteral("FindText"));
    find_->setAccessibleName(CoreText(kFindTextName));
    replace_->setObjectName(QStringLiteral("ReplaceText"));
    replace_->setAccessibleName(CoreText(kReplaceTextName));
    caseSensitive_->setAccessibleName(CoreText(kCaseSensitiveName));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* findLabel = new QLabel(QStringLiteral("&Найти:"), this);
    findLabel->setBuddy(find_);
    auto* next = NewButton(QStringLiteral("Далее"), CoreText(kFindNextName), this);
    auto* previous = NewButton(QStringLiteral("Назад"), CoreText(kFindPreviousName), this);
    auto* close = NewButton(QStringLiteral("✕"), CoreText(kCloseFindName), this);
    close->setFlat(true);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(find_, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(previous, 0, 3);
    layout->addWidget(caseSensitive_, 0, 4);
    layout->addWidget(close, 0, 5);
    auto* replaceLabel = new QLabel(QStringLiteral("&Заменить на:"), this);
    replaceLabel->setBuddy(replace_);
    auto* one = NewButton(QStringLiteral("Заменить"), CoreText(kReplaceOneName), this);
    auto* all = NewButton(QStringLiteral("Заменить все"), CoreText(kReplaceAllName), this);
    layout->addWidget(replaceLabel, 1, 0);
    layout->addWidget(replace_, 1, 1);
    layout->addWidget(one, 1, 2);
    layout->addWidget(all, 1, 3);
    connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    // clicked carries a checked flag, which a direct connection would pass to FindNext as
    // backwards; the lambda drops it.
    connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(one, &QPushButton::clicked, this, &FindReplaceBar::ReplaceOne);
    connect(all, &QPushButton::clicked, this, &FindReplaceBar::ReplaceAll);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // The property marks the second row, so that ShowFind can show or hide it without a member for
    // each widget.
    for (QWidget* w : {static_cast<QWidget*>(replaceLabel), static_cast<QWidget*>(replace_),
                       static_cast<QWidget*>(one), static_cast<QWidget*>(all)})
        w->setProperty("replaceRow", true);
    // A child hidden explicitly stays hidden when its parent is shown, so the bar waits for
    // ShowFind.
    hide();
}

void FindReplaceBar::ShowFind(bool withReplace) {
    const QString selected = editor_->textCursor().selectedText();
    // selectedText separates paragraphs with U+2029. A selection across several does not fit a
    // one-line field, so the earlier search text stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) find_->setText(selected);
    // Widgets without the property yield an invalid variant, which reads as false, and keep their
    // visibility.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("replaceRow").toBool()) w->setVisible(withReplace);
    show();
    find_->setFocus();
    find_->selectAll();
}

bool FindReplaceBar::FindNext(bool backwards) {
    if (find_->text().isEmpty()) return false;
    QTextDocument::FindFlags flags;
    if (backwards) flags |= QTextDocument::FindBackward;
    if (caseSensitive_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    if (editor_->find(find_->text(), flags)) return true;
    // From the other end once more.
    QTextCursor cursor = editor_->textCursor();
    // With "ab ab" and the cursor at the end, the first forward search for "ab" fails; from the
    // start, the second selects the first "ab". A lone match already selected is found again in
    // the same way.
    cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    editor_->setTextCursor(cursor);
    return editor_->find(find_->text(), flags);
}

// Replaces the selection only when it is itself a match, so a first press may just find and the
// next one replace. The insertion goes through a copy of the editor's cursor, but the document
// moves the editor's own cursor past the new text, and FindNext starts from there.
void FindReplaceBar::ReplaceOne() {
    const Qt::CaseSensitivity cs = caseSensitive_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection() && cursor.selectedText().compare(find_->text(), cs) == 0)
        cursor.insertText(replace_->text());
    FindNext();
}

int FindReplaceBar::ReplaceAll() {
    if (find_->text().isEmpty()) return 0;
    QTextDocument::FindFlags flags;
    if (caseSensitive_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    QTextCursor edit(editor_->document());
    // The edit block belongs to the document, so insertions made through the found cursors join it
    // and a single undo takes them all back. Each way out after this point must reach
    // endEditBlock.
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = editor_->document()->find(find_->text(), 0, flags);
    while (!found.isNull()) {
        found.insertText(replace_->text());
        ++count;
        // The search resumes after the inserted text and does not wrap, so turning "a" into "aa"
        // in "a a" ends with a count of 2 instead of matching its own insertions.
        found = editor_->document()->find(find_->text(), found, flags);
    }
    edit.endEditBlock();
    return count;
}

// A line edit leaves Escape unhandled, so it arrives here from the fields too. The early return
// keeps the event accepted, and it does not travel on to the parent.
void FindReplaceBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        editor_->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vorn
