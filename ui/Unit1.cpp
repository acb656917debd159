#include "ui/Unit1.h"

#include "ui_Unit1.h"

namespace vorn {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(new Ui::TForm1) {
    ui->setupUi(this);
}

TForm1::~TForm1() {
    delete ui;
}

}  // namespace vorn
