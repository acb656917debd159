#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <array>
#include <optional>
#include <utility>
#include <variant>

#include "core/emulator/assemble_and_load.h"
#include "core/loader/test_file_list.h"
#include "core/support/overloaded.h"
#include "core/text/message_text.h"
#include "core/text/window_text.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/application.h"
#include "ui/core_text.h"
#include "ui/debugger_window.h"
#include "ui/file_dialog_look.h"
#include "ui/form_look.h"
#include "ui/guide_window.h"
#include "ui/message_boxes.h"
#include "ui_Unit1.h"

// The toolbar images live in the resources of the static library.
static void InitToolbarImages() {
    Q_INIT_RESOURCE(resources);
}

namespace vorn {
namespace {

constexpr QSize kClientArea{258, 186};

// Tag of an entry of the test file list: the open dialog, or a file.
constexpr char kTagProperty[] = "tag";
constexpr int kOpenDialogTag = 1;
constexpr int kFileTag = 0;

// A menu caption that shows the file name as it is (no accelerator marks).
QString MenuCaption(const std::string& fileName) {
    return QString::fromStdString(fileName).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      ui(new Ui::TForm1),
      events_(emulator_),
      // The windows refresh themselves when the emulator tells of the load.
      hooks_{[this](const std::string& text) { ShowOperationError(text); },
             [this](bool enabled) {
                 SetProgramCommands(enabled);
                 SetDebugCommands(enabled);
             },
             nullptr},
      run_(this),
      animation_(this),
      popupMenu_(new QMenu(this)) {
    InitToolbarImages();
    ui->setupUi(this);
    UseInstalledFamily(*this);
    SetUpWindow();
    SetUpKeyboard();
    BindCommands();
    BindDebugCommands();
    SetUpWorkbenchEntry();
    BindTaskCommands();
}

TForm1::~TForm1() {
    CloseWorkbench();
    delete debugger_;
    delete ui;
}

void TForm1::Attach(TForm2* memoryWindow, TForm3* searchDialog, TForm4* aboutBox) {
    memoryWindow_ = memoryWindow;
    searchDialog_ = searchDialog;
    aboutBox_ = aboutBox;
    memoryWindow->addAction(stopAnimationKey_);
    ShareDebugKeys(*memoryWindow);
    // Only the main window keeps the program running.
    for (QWidget* window : std::array<QWidget*, 3>{memoryWindow, searchDialog, aboutBox}) {
        window->setAttribute(Qt::WA_QuitOnClose, false);
    }
}

void TForm1::SetUpWindow() {
    setWindowFlags(Qt::Window | kFixedFormTitleBar);
    // The menu bar stands above the client area and adds to the height.
    ui->centralwidget->setFixedSize(kClientArea);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    UseCompactItems(*ui->MainMenu1);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    const QRect desktop = screen()->availableGeometry();
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop).topLeft());
}

// The push buttons, the menu and the tab order serve the keyboard; the
// toolbar is for the mouse. Enter or Space presses the focused push button
// (the form makes them auto-default), Alt puts the keyboard on the menu and
// F10 opens its first menu.
void TForm1::SetUpKeyboard() {
    for (QToolButton* button : ui->ToolBar1->findChildren<QToolButton*>()) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    ui->Button1->setFocus();
    auto* openMenu = new QAction(this);
    openMenu->setShortcut(Qt::Key_F10);
    connect(openMenu, &QAction::triggered, this, [this] {
        QAction* first = menuBar()->actions().constFirst();
        menuBar()->setActiveAction(first);
        first->menu()->setActiveAction(first->menu()->actions().constFirst());
    });
    addAction(openMenu);
}

// A command's handler runs guarded: an exception that escapes it goes to
// ApplicationException right here, before it could unwind through the toolkit.
template <typename Handler>
void TForm1::Guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ApplicationException(CurrentExceptionMessage());
    }
}

void TForm1::GuardedCall(const std::function<void()>& handler) {
    Guarded(handler);
}

void TForm1::BindCommands() {
    struct Command {
        QPushButton* button;
        QAction* menuEntry;
        void (TForm1::*handler)();
    };
    const std::array<Command, 10> commands{{
        {ui->Button1, nullptr, &TForm1::Button1Click},
        {nullptr, ui->N2, &TForm1::N2Click},
        {nullptr, ui->AssembleEntry, &TForm1::AssembleClick},
        {ui->Button2, ui->N5, &TForm1::Button2Click},
        {ui->Button3, ui->N6, &TForm1::Button3Click},
        {ui->Button5, ui->N9, &TForm1::Button5Click},
        {ui->Button4, ui->N8, &TForm1::Button4Click},
        {nullptr, ui->GuideEntry, &TForm1::GuideClick},
        {nullptr, ui->N12, &TForm1::N12Click},
        {ui->Button6, ui->N3, &TForm1::Button51Click},
    }};
    for (const Command& command : commands) {
        const auto run = [this, handler = command.handler] { Guarded([&] { (this->*handler)(); }); };
        if (command.button != nullptr) {
            connect(command.button, &QPushButton::clicked, this, run);
        }
        if (command.menuEntry != nullptr) {
            connect(command.menuEntry, &QAction::triggered, this, run);
        }
    }
    // Each toolbar button is its menu entry's twin: same handler, image and hint.
    const std::array<std::pair<QToolButton*, QAction*>, 7> toolbar{{
        {ui->ToolButton1, ui->N2},
        {ui->ToolButton3, ui->N5},
        {ui->ToolButton4, ui->N6},
        {ui->ToolButton6, ui->N9},
        {ui->ToolButton7, ui->N8},
        {ui->ToolButton9, ui->N12},
        {ui->ToolButton11, ui->N3},
    }};
    for (const auto& [button, menuEntry] : toolbar) {
        button->setDefaultAction(menuEntry);
    }
    connect(popupMenu_, &QMenu::triggered, this,
            [this](QAction* item) { Guarded([&] { OpenFromListItem(item); }); });
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !memoryWindowPlaced_) {
        FormActivate();
    }
    return QMainWindow::event(event);
}

void TForm1::FormActivate() {
    if (memoryWindow_ == nullptr) {
        return;
    }
    const QRect frame = frameGeometry();
    memoryWindow_->move(frame.x() + frame.width(), memoryWindow_->y());
    memoryWindowPlaced_ = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    StopAnimation();
    if (run_.Running()) {
        run_.Stop();
    }
    KeepWorkbenchText();
    QMainWindow::closeEvent(event);
}

void TForm1::LoadFile(const std::string& fileName) {
    StopAnimation();
    emulator_.Load(fileName, hooks_);
    KeepLoadedProgram(fileName, programLoaded_);
}

void TForm1::SetProgramCommands(bool enabled) {
    const auto buttons = ui->centralwidget->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    for (int number = 2; number <= 5; ++number) {
        const QString name = QStringLiteral("button%1").arg(number);
        for (QPushButton* button : buttons) {
            if (button->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                button->setEnabled(enabled);
            }
        }
    }
    for (QAction* menuEntry : {ui->N5, ui->N6, ui->N8, ui->N9}) {
        menuEntry->setEnabled(enabled);
    }
    for (QToolButton* button : {ui->ToolButton3, ui->ToolButton4, ui->ToolButton6, ui->ToolButton7}) {
        button->setEnabled(enabled);
    }
}

void TForm1::ShowOperationError(const std::string& text) {
    if (text.empty()) {
        return;
    }
    ShowModalBox(this, QMessageBox::Warning, CoreText(kOperationErrorCaption), text, QMessageBox::Ok);
}

void TForm1::ApplicationException(const std::string& message) {
    const auto answer = ShowModalBox(this, QMessageBox::Critical, CoreText(kUnhandledErrorCaption),
                                     UnhandledErrorText(message), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        QCoreApplication::quit();
    }
}

void TForm1::Button1Click() {
    popupMenu_->clear();
    QAction* openEntry = popupMenu_->addAction(CoreText(kOpenEntry));
    openEntry->setProperty(kTagProperty, kOpenDialogTag);
    for (const std::string& name : ListTestFiles(".")) {
        QAction* entry = popupMenu_->addAction(MenuCaption(name));
        entry->setProperty(kTagProperty, kFileTag);
        entry->setData(QByteArray::fromStdString(name));
    }
    const QPushButton* button = ui->Button1;
    const QPoint offset(button->x() + button->width() + 3, button->y() + button->height() + 13);
    const QPoint place = frameGeometry().topLeft() + offset;
    popupMenu_->popup(place);
    // A list taller than the room below that point scrolls within it.
    const int room = screen()->availableGeometry().bottom() - place.y() + 1;
    if (popupMenu_->pos() != place) {
        popupMenu_->setGeometry(
            QRect(place, QSize(popupMenu_->width(), std::min(popupMenu_->height(), room))));
    }
}

void TForm1::OpenFromListItem(QAction* item) {
    if (item == nullptr) {
        return;
    }
    const std::string name = item->property(kTagProperty).toInt() == kOpenDialogTag
                                 ? RunOpenDialog()
                                 : item->data().toByteArray().toStdString();
    if (!name.empty()) {
        LoadFile(name);
    }
}

void TForm1::N2Click() {
    const std::string name = RunOpenDialog();
    if (!name.empty()) {
        LoadFile(name);
    }
}

QFileDialog& TForm1::OpenDialog1() {
    if (openDialog_ == nullptr) {
        openDialog_ =
            NewOpenFileDialog(this, QString(), QStringLiteral("OpenDialog1"), CoreText(kTestFilesFilter));
        openDialog_->setOption(QFileDialog::HideNameFilterDetails);
    }
    return *openDialog_;
}

// The open dialog of the assembler's sources, in the working directory.
QFileDialog& TForm1::SourceDialog() {
    if (sourceDialog_ == nullptr) {
        sourceDialog_ = NewOpenFileDialog(this, CoreText(kAssembleDialogTitle),
                                          QStringLiteral("SourceDialog"), CoreText(kSourceFilesFilter));
    }
    return *sourceDialog_;
}

// Assembles a source beside itself and loads the test file it gives; a source
// with errors writes and loads nothing and lists its errors in one box.
void TForm1::AssembleClick() {
    QFileDialog& dialog = SourceDialog();
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    AssembleFile(dialog.selectedFiles().constFirst().toStdString());
}

// A test file written by hand is replaced only when the student says yes;
// one that is kept or cannot be written leaves the program loaded all the
// same, and a box says why the file was not written.
void TForm1::AssembleFile(const std::string& source) {
    StopAnimation();
    const AssembleAndLoadOutcome outcome = AssembleAndLoad(emulator_, source, hooks_, ReplaceQuestionBox());
    KeepLoadedProgram(source, outcome.loaded && programLoaded_);
    if (outcome.loaded && !outcome.written) {
        ShowModalBox(this, QMessageBox::Warning, CoreText(kTestFileNotWrittenCaption), outcome.failure,
                     QMessageBox::Ok);
        return;
    }
    ShowOperationError(AssembleErrorText(source, outcome));
}

// Asks the student before a test file that the assembler did not write is
// replaced.
ReplaceQuestion TForm1::ReplaceQuestionBox() {
    return [this](const std::string& testFile) {
        return ShowModalBox(this, QMessageBox::Question, CoreText(kReplaceTestFileCaption),
                            ReplaceTestFileQuestion(testFile),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

std::string TForm1::RunOpenDialog() {
    QFileDialog& dialog = OpenDialog1();
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

// Run and Step: the windows show the machine once the emulator tells them
// of the command.
void TForm1::Button2Click() {
    StopAnimation();
    run_.Execute(emulator_);
}

void TForm1::Button3Click() {
    StopAnimation();
    emulator_.Step();
}

void TForm1::Button4Click() {
    memoryWindow_->setVisible(!memoryWindow_->isVisible());
}

void TForm1::Button5Click() {
    StopAnimation();
    const TForm3::SearchRequest request = searchDialog_->AskSearchWord();
    const std::optional<SearchWord> word = SplitSearchRequest(request.text);
    if (!word) {
        return;
    }
    std::visit(Overloaded{
                   [](const SearchSkipped&) {},
                   [this](const SearchFound& found) {
                       ShowModelessBox(this, CoreText(kSearchResultsCaption), found.text);
                   },
                   [this](const SearchRefused& refused) { ShowOperationError(refused.message); },
                   [this](const SearchFailed& failed) { ApplicationException(failed.message); },
               },
               emulator_.Search(*word, request.startCell));
}

void TForm1::GuideClick() {
    if (guide_ == nullptr) {
        guide_ = new GuideWindow(this);
    }
    guide_->ShowGuide();
}

void TForm1::N12Click() {
    aboutBox_->exec();
}

void TForm1::Button51Click() {
    close();
}

}  // namespace vorn
