#pragma once

#include <QDialog>

namespace Ui {
class TForm4;
}

namespace vorn {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

private:
    Ui::TForm4* ui;
};

}  // namespace vorn
