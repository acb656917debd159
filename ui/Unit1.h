#pragma once

#include <QMainWindow>

namespace Ui {
class TForm1;
}

namespace vorn {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

private:
    Ui::TForm1* ui;
};

}  // namespace vorn
