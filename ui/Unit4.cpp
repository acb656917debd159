#include "ui/Unit4.h"

#include "ui_Unit4.h"

namespace vorn {

TForm4::TForm4(QWidget* parent) : QDialog(parent), ui(new Ui::TForm4) {
    ui->setupUi(this);
}

TForm4::~TForm4() {
    delete ui;
}

}  // namespace vorn
