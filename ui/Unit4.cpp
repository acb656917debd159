#include "ui/Unit4.h"

#include <QLabel>

#include <string>

#include "core/text/message_text.h"
#include "core/text/window_text.h"
#include "ui/core_text.h"
#include "ui/form_look.h"
#include "ui/message_boxes.h"
#include "ui/window_placement.h"
#include "ui_Unit4.h"

namespace vorn {
namespace {

constexpr int kRuleBlanks = 211;

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent), ui(new Ui::TForm4) {
    ui->setupUi(this);
    UseInstalledFamily(*this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The rule across the box is a row of underlined blanks (a form file
    // cannot hold a text of blanks alone).
    ui->Label3->setText(QString(kRuleBlanks, QLatin1Char(' ')));
    connect(ui->Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
}

TForm4::~TForm4() {
    delete ui;
}

void TForm4::showEvent(QShowEvent* event) {
    if (!labelsSized_) {
        SizeLabels();
    }
    CentreOnDesktop(*this);
    QDialog::showEvent(event);
}

// Every label takes the size of its text, as drawn in the fonts at hand; the
// rule keeps its width across the box. Done at the first showing, so that
// start-up does not wait for fonts that only the About box uses.
void TForm4::SizeLabels() {
    for (QLabel* label : findChildren<QLabel*>()) {
        UseInstalledFamily(*label);
        if (label != ui->Label3) {
            label->adjustSize();
        }
    }
    labelsSized_ = true;
}

void TForm4::Button1Click() {
    accept();
}

void TForm4::Button2Click() {
    ShowModalBox(this, QMessageBox::Information, CoreText(kAboutCaption), AboutText(), QMessageBox::Ok);
}

}  // namespace vorn
