/*
 * Shows the built-in guide, Markdown pages from the program's resources, in a text browser with
 * buttons for contents, back, forward and close. The browser keeps the history, and its signals
 * enable the back and forward buttons.
 */
#include "ui/Unit6.h"

#include <QKeyEvent>
#include <QTextBrowser>

#include "ui/window_placement.h"
#include "ui_Unit6.h"

namespace vorn {

TForm6::TForm6(QWidget* parent) : QWidget(parent, Qt::Window), ui(new Ui::TForm6) {
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    QTextBrowser* text = ui->GuideText;
    // The first page loaded is the one home() returns to.
    text->setSource(ContentsPage(), QTextDocument::MarkdownResource);
    connect(ui->Button1, &QPushButton::clicked, text, &QTextBrowser::home);
    connect(ui->Button2, &QPushButton::clicked, text, &QTextBrowser::backward);
    connect(ui->Button3, &QPushButton::clicked, text, &QTextBrowser::forward);
    connect(ui->Button4, &QPushButton::clicked, this, &QWidget::close);
    connect(text, &QTextBrowser::backwardAvailable, ui->Button2, &QWidget::setEnabled);
    connect(text, &QTextBrowser::forwardAvailable, ui->Button3, &QWidget::setEnabled);
    // The page was loaded before the signals were connected, so the buttons' first state is set by
    // hand.
    ui->Button2->setEnabled(false);
    ui->Button3->setEnabled(false);
    CentreOnDesktop(*this);
}

TForm6::~TForm6() {
    delete ui;
}

QUrl TForm6::ContentsPage() {
    return QUrl(QStringLiteral("qrc:/guide/index.md"));
}

void TForm6::ShowGuide() {
    show();
    // For a guide already open show() does nothing; these calls bring it to the front.
    raise();
    activateWindow();
    ui->GuideText->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vorn
