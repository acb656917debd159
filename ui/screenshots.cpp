// Takes the pictures of the student's guide from the real windows: runs the
// program's windows in a folder of sample programs, drives them as a student
// would and saves each window, frame and popups included, as a PNG.
// Run under an X server (scripts/screenshots.sh starts Xvfb):
//   vorn-screenshots OUTPUT_FOLDER SAMPLE_FOLDER
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "ui/application.h"
#include "ui/program_windows.h"
#include "ui/start_up.h"
#include "ui/task_window.h"
#include "ui/workbench/recovery.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace {

using Step = std::function<void()>;

constexpr QSize kGuidePictureSize{720, 520};
constexpr QSize kWorkbenchPictureSize{1200, 680};
// Wide enough for the whole lines of the listing and the registers.
constexpr int kWorkbenchDockWidth = 470;
constexpr int kMistypedLine = 14;

// A dark palette, as a desktop's dark theme gives it.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2D, 0x31));
    dark.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1F, 0x22));
    dark.setColor(QPalette::AlternateBase, QColor(0x2B, 0x2D, 0x31));
    dark.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3C, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x74, 0xF0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x3C, 0x40));
    dark.setColor(QPalette::ToolTipText, QColor(0xE6, 0xE6, 0xE6));
    return dark;
}

class Shots {
public:
    Shots(vorn::ProgramWindows& windows, QString folder) : windows_(windows), folder_(std::move(folder)) {}

    // Saves the windows as the screen shows them, frames included, on a
    // transparent ground where none of them stands; once they are all on
    // the screen, framed and painted.
    void Shoot(const QString& name, const QList<const QWidget*>& shown) {
        if (!WaitShown(shown)) {
            std::fprintf(stderr, "vorn-screenshots: %s: the window did not show\n", qPrintable(name));
            failed_ = true;
            return;
        }
        QRect area;
        for (const QWidget* window : shown) {
            area = area.united(window->frameGeometry());
        }
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        for (const QWidget* window : shown) {
            const QRect frame = window->frameGeometry();
            painter.drawPixmap(frame.topLeft() - area.topLeft(),
                               QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(),
                                                                            frame.width(), frame.height()));
        }
        painter.end();
        const QString path = QDir(folder_).filePath(name);
        if (!picture.save(path)) {
            std::fprintf(stderr, "vorn-screenshots: cannot write %s\n", qPrintable(path));
            failed_ = true;
        }
    }

    // Whether the windows came on the screen before the deadline: exposed,
    // then, for a while, each one that is not a popup framed by the window
    // manager (a picture without its title bar is said), and then painted
    // afresh.
    static bool WaitShown(const QList<const QWidget*>& shown) {
        const auto exposed = [](const QWidget* window) {
            const QWindow* handle = window->windowHandle();
            return window->isVisible() && handle != nullptr && handle->isExposed();
        };
        const auto framed = [](const QWidget* window) {
            return window->windowType() == Qt::Popup || window->frameGeometry() != window->geometry();
        };
        if (!WaitFor(kShowTime, [&] { return std::all_of(shown.begin(), shown.end(), exposed); }))
            return false;
        if (!WaitFor(kFrameTime, [&] { return std::all_of(shown.begin(), shown.end(), framed); })) {
            std::fprintf(stderr, "vorn-screenshots: a window came without its frame\n");
        }
        for (const QWidget* window : shown) const_cast<QWidget*>(window)->repaint();
        QCoreApplication::processEvents();
        return true;
    }

    // Whether the condition came true before the time was up.
    static bool WaitFor(int milliseconds, const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(milliseconds);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, kPollTime);
        }
        return true;
    }

    // The modal window or box that is up, if any.
    static QWidget* Modal() { return QApplication::activeModalWidget(); }

    template <typename T>
    T* Control(const QWidget& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            std::fprintf(stderr, "vorn-screenshots: no control %s\n", name);
            failed_ = true;
        }
        return control;
    }

    // Each step runs a while after the one before, so that windows are
    // shown and painted; modal windows are opened from a step of their own and
    // answered by the steps after it.
    void Run(std::vector<Step> steps) {
        steps_ = std::move(steps);
        timer_.setInterval(kStepTime);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ >= steps_.size()) {
                timer_.stop();
                QCoreApplication::exit(failed_ ? 1 : 0);
                return;
            }
            // A step that waits for its windows must not run the next one.
            timer_.stop();
            const Step step = steps_[next_++];
            step();
            timer_.start();
        });
        timer_.start();
    }

    // Opens a modal window from the event loop, not from within a step.
    static void Open(const std::function<void()>& open) { QTimer::singleShot(0, open); }

    // Shows or hides the memory window by its button, as the student does.
    void ShowMemory(bool shown) {
        if (windows_.form2.isVisible() != shown) Control<QPushButton>(windows_.form1, "Button4")->click();
    }

    vorn::ProgramWindows& Windows() { return windows_; }
    vorn::TForm1& Form1() { return windows_.form1; }

private:
    static constexpr int kStepTime = 400;
    static constexpr int kShowTime = 20000;
    static constexpr int kFrameTime = 5000;
    static constexpr int kPollTime = 50;
    vorn::ProgramWindows& windows_;
    QString folder_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
    bool failed_ = false;
};

QAction* MenuEntry(const QWidget& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

std::vector<Step> GuideSteps(Shots& shotsOfGuide) {
    // The steps run long after this function has returned: each takes what
    // it needs by pointer.
    Shots* const shots = &shotsOfGuide;
    vorn::TForm1* const form1 = &shotsOfGuide.Form1();
    vorn::ProgramWindows* const windows = &shotsOfGuide.Windows();
    return {
        [=] { shots->Shoot("main.png", {form1}); },
        [=] { shots->Control<QPushButton>(*form1, "Button1")->click(); },
        [=] {
            const QMenu* list = form1->findChild<QMenu*>("PopupMenu1");
            shots->Shoot("file_list.png", {form1, list});
            form1->findChild<QMenu*>("PopupMenu1")->close();
        },
        [=] { Shots::Open([=] { MenuEntry(*form1, "N2")->trigger(); }); },
        [=] {
            if (QWidget* dialog = Shots::Modal()) {
                shots->Shoot("open_dialog.png", {dialog});
                dialog->close();
            }
        },
        [=] {
            form1->LoadFile("sum_array.dat");
            shots->ShowMemory(true);
        },
        [=] {
            shots->Shoot("memory_loaded.png", {&windows->form2});
            shots->Control<QPushButton>(*form1, "Button2")->click();
        },
        [=] { shots->Shoot("memory_run.png", {&windows->form2}); },
        [=] { Shots::Open([=] { shots->Control<QPushButton>(*form1, "Button5")->click(); }); },
        [=] {
            if (QWidget* dialog = Shots::Modal()) {
                shots->Control<QLineEdit>(*dialog, "Edit1")->setText("156");
                shots->Control<QRadioButton>(*dialog, "RadioGroup1Item2")->setChecked(true);
            }
        },
        [=] {
            if (QWidget* dialog = Shots::Modal()) {
                shots->Shoot("search_dialog.png", {dialog});
                shots->Control<QPushButton>(*dialog, "Button1")->click();
            }
        },
        [=] {
            for (QMessageBox* box : form1->findChildren<QMessageBox*>()) {
                shots->Shoot("search_result.png", {box});
                box->close();
            }
        },
        [=] { Shots::Open([=] { form1->LoadFile("broken.dat"); }); },
        [=] {
            if (QWidget* box = Shots::Modal()) {
                shots->Shoot("error_box.png", {box});
                box->close();
            }
        },
        [=] { Shots::Open([=] { MenuEntry(*form1, "N12")->trigger(); }); },
        [=] {
            if (QWidget* about = Shots::Modal()) {
                shots->Shoot("about.png", {about});
                about->close();
            }
        },
        // The worked exercise: the source assembled and loaded, stepped in
        // the debugger window, then run.
        [=] {
            shots->ShowMemory(false);
            form1->AssembleFile("sum.vasm");
            MenuEntry(*form1, "DebuggerEntry")->trigger();
        },
        [=] {
            for (int step = 0; step < 4; ++step) {
                shots->Control<QPushButton>(*form1, "Button3")->click();
            }
        },
        [=] { shots->Shoot("debugger.png", {&windows->Debugger()}); },
        [=] {
            MenuEntry(*form1, "DebuggerEntry")->trigger();
            shots->Control<QPushButton>(*form1, "Button2")->click();
            shots->ShowMemory(true);
        },
        [=] { shots->Shoot("exercise_memory.png", {&windows->form2}); },
        [=] {
            shots->ShowMemory(false);
            Shots::Open([=] { form1->AssembleFile("broken.vasm"); });
        },
        [=] {
            if (QWidget* box = Shots::Modal()) {
                shots->Shoot("asm_errors.png", {box});
                box->close();
            }
        },
        // A task checked: a first try at it passes some cases, not all.
        [=] {
            form1->AssembleFile("max_first_try.vasm");
            form1->OpenTask("max.vtask");
            shots->Control<vorn::TaskWindow>(*form1, "TaskWindow")->Check();
        },
        [=] {
            auto* task = shots->Control<vorn::TaskWindow>(*form1, "TaskWindow");
            shots->Shoot("task.png", {task});
            task->close();
        },
        [=] {
            MenuEntry(*form1, "GuideEntry")->trigger();
            // Smaller than it opens, so that its picture fits a page, and on
            // a page other than the one that shows the picture.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == "GuideWindow") {
                    window->resize(kGuidePictureSize);
                    window->findChild<QTextBrowser*>("GuideText")->setSource(QUrl("qrc:/guide/machine.md"));
                }
            }
        },
        [=] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->objectName() == "GuideWindow") {
                    shots->Shoot("guide.png", {window});
                    window->close();
                }
            }
        },
        // The workbench, light and dark: the exercise stepped in its source
        // lines; in the dark one a mistyped line marked.
        [=] {
            vorn::WorkbenchWindow* workbench = form1->OpenWorkbench("sum.vasm");
            workbench->resize(kWorkbenchPictureSize);
            const QList<QDockWidget*> docks = workbench->findChildren<QDockWidget*>();
            workbench->resizeDocks(docks, QList<int>(docks.size(), kWorkbenchDockWidth), Qt::Horizontal);
            workbench->move(0, 0);
            workbench->AssembleAndLoad();
            for (int step = 0; step < 3; ++step) MenuEntry(*workbench, "StepAction")->trigger();
            workbench->Editor()->GoTo(1, 1);
        },
        [=] { shots->Shoot("workbench_light.png", {form1->OpenWorkbench()}); },
        [=] {
            QApplication::setPalette(DarkPalette());
            vorn::WorkbenchWindow* workbench = form1->OpenWorkbench();
            QTextCursor cursor(workbench->Editor()->document()->findBlockByNumber(kMistypedLine));
            cursor.insertText(QStringLiteral("        LD     R1, #5\n"));
            workbench->CheckNow();
        },
        [=] { shots->Shoot("workbench_dark.png", {form1->OpenWorkbench()}); },
        [=] {
            vorn::WorkbenchWindow* workbench = form1->OpenWorkbench();
            workbench->Editor()->undo();
            workbench->Editor()->document()->setModified(false);
            vorn::DropRecoveryText();  // the mistyped line was kept
            QApplication::setPalette(QApplication::style()->standardPalette());
        },
    };
}

}  // namespace

int main(int argc, char* argv[]) {
    vorn::UseAvailableLocale();
    vorn::Application app(argc, argv);
    const QStringList arguments = vorn::Application::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: vorn-screenshots OUTPUT_FOLDER SAMPLE_FOLDER\n");
        return 2;
    }
    const QString output = QDir(arguments[1]).absolutePath();
    QDir::setCurrent(arguments[2]);
    vorn::ProgramWindows windows(app);
    windows.Show();
    Shots shots(windows, output);
    shots.Run(GuideSteps(shots));
    return vorn::Application::exec();
}
