#pragma once

#include <QUrl>
#include <QWidget>

namespace Ui {
class GuideWindow;
}

namespace vorn {

// The student's guide, shown offline from the program's resources: pages of
// Markdown with pictures, links between them, back and forward. Made at its
// first use; its close box only hides it.
class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget* parent = nullptr);
    ~GuideWindow() override;

    // The guide's first page, its table of contents.
    static QUrl ContentsPage();

    // Shows the window, on the page last shown, and gives it the keyboard.
    void ShowGuide();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::GuideWindow* ui;
};

}  // namespace vorn
