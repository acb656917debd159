/*
 * Asks for a search value and turns the form's contents into a search request. AskSearchWord
 * clears the accepted flag, runs the modal loop and reads the controls after it; Button1Click sets
 * the flag in between, so closing the dialog any other way yields an empty request. Keystrokes for
 * the value pass through an event filter first, and the checked radio item supplies the base code
 * put behind the "|".
 */
#include "ui/Unit3.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <algorithm>
#include <array>

#include "ui/form_look.h"
#include "ui/window_placement.h"
#include "ui_Unit3.h"

namespace vorn {
namespace {

// Base codes of the radio group items: half the base, 0 for base 10.
constexpr std::array<const char*, 4> kBaseCodes = {"2", "4", "0", "8"};

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool IsEditingShortcut(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey shortcut :
         {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (key.matches(shortcut)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | kFixedFormTitleBar),
      ui(new Ui::TForm3),
      radioGroup1_(new QButtonGroup(this)) {
    ui->setupUi(this);
    UseInstalledFamily(*this);
    setFixedSize(size());
    const std::array items = {ui->RadioGroup1Item0, ui->RadioGroup1Item1, ui->RadioGroup1Item2,
                              ui->RadioGroup1Item3};
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        radioGroup1_->addButton(items[static_cast<std::size_t>(i)], i);
    }
    connect(radioGroup1_, &QButtonGroup::buttonToggled, this, &TForm3::TabToCheckedItemOnly);
    // setupUi ran before the connection was made, so the item it left checked is taken into
    // account by hand.
    TabToCheckedItemOnly();
    ui->Edit1->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm3::~TForm3() {
    delete ui;
}

TForm3::SearchRequest TForm3::AskSearchWord() {
    accepted_ = false;
    ui->Edit1->selectAll();
    ui->SpinEdit1->selectAll();
    ui->Edit1->setFocus();
    // Must come before centring: widening the dialog later, in showEvent, would leave it off
    // centre.
    FitCaption();
    CentreOnDesktop(*this);
    exec();
    const QString text = ui->Edit1->text();
    if (!accepted_ || text.isEmpty()) {
        return {};
    }
    // Commits a number still being typed, so that value() does not return the one before it.
    ui->SpinEdit1->interpretText();
    return {text.toStdString() + "|" + BaseCode(), static_cast<std::uint8_t>(ui->SpinEdit1->value())};
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Edit1 && event->type() == QEvent::KeyPress) {
        // True ends the event here, and the edit never sees the key.
        return Edit1KeyPress(*static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::showEvent(QShowEvent* event) {
    FitCaption();
    QDialog::showEvent(event);
}

// Wide enough for the whole caption; the controls keep their places. Done at
// the first showing, so that start-up does not wait for the title font.
void TForm3::FitCaption() {
    if (!captionFitted_) {
        captionFitted_ = true;
        setFixedSize(std::max(width(), CaptionWidth(windowTitle())), height());
    }
}

bool TForm3::Edit1KeyPress(const QKeyEvent& key) {
    if (IsEditingShortcut(key)) {
        return false;
    }
    // Keys without printable text, such as arrows, Backspace and Enter, pass. "G" and a space are
    // dropped, "a" is kept.
    const QString typed = key.text();
    return std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isPrint() && !IsHexDigit(c); });
}

void TForm3::Button1Click() {
    accepted_ = true;
    accept();
}

void TForm3::TabToCheckedItemOnly() {
    // The radio group is one stop of the tab order: its checked item. The
    // arrow keys move between the items.
    for (QAbstractButton* item : radioGroup1_->buttons()) {
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

const char* TForm3::BaseCode() const {
    // The button ids are indexes into kBaseCodes: id 2 gives "0", base 10. One item must be
    // checked, as checkedId() is -1 otherwise.
    return kBaseCodes[static_cast<std::size_t>(radioGroup1_->checkedId())];
}

}  // namespace vorn
