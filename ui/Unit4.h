#pragma once

#include <QDialog>

namespace Ui {
class TForm4;
}

namespace vorn {

// The About box: the program, the institution it was made for, its author,
// and a button with a short message about how the program came to be.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SizeLabels();
    void Button1Click();
    void Button2Click();

    Ui::TForm4* ui;
    bool labelsSized_ = false;
};

}  // namespace vorn
