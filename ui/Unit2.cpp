#include "ui/Unit2.h"

#include "ui_Unit2.h"

namespace vorn {

TForm2::TForm2(QWidget* parent) : QWidget(parent), ui(new Ui::TForm2) {
    ui->setupUi(this);
}

TForm2::~TForm2() {
    delete ui;
}

}  // namespace vorn
