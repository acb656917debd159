#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QButtonGroup;
class QKeyEvent;

namespace Ui {
class TForm3;
}

namespace vorn {

// The word search dialog: the value text, its base and the start cell. Made
// once and kept, so that it opens again with what was entered last.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    // What to search: empty text when there is nothing to search; otherwise
    // the value text as typed, "|" and the base code digit (UTF-8).
    struct SearchRequest {
        std::string text;
        std::uint8_t startCell = 0;
    };

    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Shows the dialog modally and hands back what the user asked for.
    SearchRequest AskSearchWord();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // True when the keystroke is dropped: of the character keys only
    // backspace and hexadecimal digits reach the edit.
    static bool Edit1KeyPress(const QKeyEvent& key);
    void Button1Click();
    void TabToCheckedItemOnly();
    const char* BaseCode() const;
    void FitCaption();

    Ui::TForm3* ui;
    QButtonGroup* radioGroup1_;
    bool accepted_ = false;       // closed with Button1
    bool captionFitted_ = false;  // at the first showing
};

}  // namespace vorn
