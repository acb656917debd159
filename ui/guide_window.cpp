/*
 * Shows Markdown pages from the program's resources, with buttons wired straight to the browser's
 * history. Closing by the button or Escape only hides the window, so ShowGuide comes back to the
 * page and history left there.
 */
#include "ui/guide_window.h"

#include <QKeyEvent>
#include <QTextBrowser>

#include "ui/scroll_bar_names.h"
#include "ui/window_placement.h"
#include "ui_guide_window.h"

namespace vorn {

GuideWindow::GuideWindow(QWidget* parent) : QWidget(parent, Qt::Window), ui(new Ui::GuideWindow) {
    ui->setupUi(this);
    // An open guide does not count as a last window, so it cannot keep the application running by
    // itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    QTextBrowser* text = ui->GuideText;
    text->setSource(ContentsPage(), QTextDocument::MarkdownResource);
    connect(ui->HomeButton, &QPushButton::clicked, text, &QTextBrowser::home);
    connect(ui->BackButton, &QPushButton::clicked, text, &QTextBrowser::backward);
    connect(ui->ForwardButton, &QPushButton::clicked, text, &QTextBrowser::forward);
    connect(ui->CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(text, &QTextBrowser::backwardAvailable, ui->BackButton, &QWidget::setEnabled);
    connect(text, &QTextBrowser::forwardAvailable, ui->ForwardButton, &QWidget::setEnabled);
    // The first page was loaded before the signals were connected, so the starting state is set by
    // hand.
    ui->BackButton->setEnabled(false);
    ui->ForwardButton->setEnabled(false);
    NameScrollBars(*this);
    CentreOnDesktop(*this);
}

GuideWindow::~GuideWindow() {
    delete ui;
}

QUrl GuideWindow::ContentsPage() {
    return QUrl(QStringLiteral("qrc:/guide/index.md"));
}

void GuideWindow::ShowGuide() {
    show();
    // Showing a window that is already visible does not bring it forward; these two calls do.
    raise();
    activateWindow();
    ui->GuideText->setFocus(Qt::ActiveWindowFocusReason);
}

void GuideWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vorn
