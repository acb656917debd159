/*
 * Builds the window around one source text and ties it to an emulator that it only reads. Edits
 * start two timers: one leads to CheckNow, which assembles the text in memory and passes the
 * errors and warnings through the editor to the message list, the other keeps the text for
 * recovery. AssembleAndLoad saves, assembles, has the program's command load the file and, on
 * success, keeps the assembled program in loaded_. That program is the map between memory cells
 * and source lines behind the execution line, the margin marks, breakpoint clicks and running to
 * the cursor. Machine state flows one way: ShowMachine redraws from the emulator, while user
 * actions leave as requests or commands.
 */
#include "ui/workbench/workbench_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSizeGrip>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <bitset>
#include <set>

#include "core/asm/assembler.h"
#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/asm/source_messages.h"
#include "core/emulator/run_stop_text.h"
#include "core/text/accessible_text.h"
#include "core/text/command_text.h"
#include "core/text/window_text.h"
#include "core/text/workbench_text.h"
#include "ui/core_text.h"
#include "ui/emulator_events.h"
#include "ui/file_dialog_look.h"
#include "ui/kept_paintings.h"
#include "ui/machine_requests.h"
#include "ui/message_boxes.h"
#include "ui/scroll_bar_names.h"
#include "ui/workbench/count_label.h"
#include "ui/workbench/find_replace_bar.h"
#include "ui/workbench/machine_docks.h"
#include "ui/workbench/recovery.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/source_highlighter.h"

namespace vorn {
namespace {

constexpr int kCheckPauseMs = 400;  // the pause in typing after which the source is checked
const QString kRecentKey = QStringLiteral("workbench/recent");

// Made anew for each use: objects with the same names share their values within the process.
// QSettings cannot be copied or moved, so it has to be returned straight from the constructor call
// and not through a named local.
QSettings Settings() {
    return QSettings(QStringLiteral("vorn"), QStringLiteral("vorn"));
}

// Each mark carries its own warning flag, so that errors and warnings can later lie in one sorted
// list.
std::vector<SourceMark> MarksOf(const std::vector<SourceError>& list, bool warning) {
    std::vector<SourceMark> marks;
    for (const SourceError& e : list)
        marks.push_back({static_cast<int>(e.line), static_cast<int>(e.column),
                         QString::fromStdString(e.message), warning});
    return marks;
}

// A label's text set anew lays out the status line again: only new texts.
void ShowStatus(QLabel& label, const QString& text) {
    if (label.text() != text) label.setText(text);
}

}  // namespace

QStringList RecentSourceFiles() {
    return Settings().value(kRecentKey).toStringList();
}

// Members are initialised in the order the class declares them, so editor_ has to stay declared
// before highlighter_ and findBar_, which use it here. The widgets made without a parent get one
// when the set-up methods put them into the splitter, the layout or the status bar.
WorkbenchWindow::WorkbenchWindow(WorkbenchCommands commands, QWidget* parent)
    : QMainWindow(parent),
      commands_(std::move(commands)),
      editor_(new SourceEditor),
      highlighter_(new SourceHighlighter(editor_->document())),
      findBar_(new FindReplaceBar(editor_)),
      messages_(new QListWidget),
      docks_(new WorkbenchMachineDocks(this)),
      checkTimer_(new QTimer(this)),
      recoveryTimer_(new QTimer(this)),
      fileStatus_(new QLabel),
      sakStatus_(new QLabel),
      stopStatus_(new QLabel),
      countStatus_(new CountLabel) {
    setObjectName(QStringLiteral("WorkbenchWindow"));
    // Qt leaves this window out when it decides whether the last window has closed and the
    // application should quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlag(Qt::Window);
    SetUpEditor();
    SetUpMessages();
    SetUpMenus();
    SetUpStatusLine();
    UsePaletteColours();
    // Comes after the set-up methods, when the editor, the message list and the docks already
    // belong to this window.
    NameScrollBars(*this);
    resize(980, 640);
    UpdateCaption();
}

WorkbenchWindow::~WorkbenchWindow() = default;

void WorkbenchWindow::SetUpEditor() {
    editor_->setObjectName(QStringLiteral("SourceEditor"));
    editor_->setAccessibleName(CoreText(kSourceEditorName));
    auto* splitter = new QSplitter(Qt::Vertical);
    // The find bar shares the upper pane with the editor, so the splitter's handle divides only
    // the text from the messages.
    auto* top = new QWidget;
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_);
    layout->addWidget(findBar_);
    splitter->addWidget(top);
    splitter->addWidget(messages_);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setAccessibleName(CoreText(kEditorSplitterName));
    // A splitter has a hidden handle 0 before its first pane; handle 1 is the one the user drags
    // between the two.
    splitter->handle(1)->setAccessibleName(CoreText(kEditorSplitterHandleName));
    setCentralWidget(splitter);
    checkTimer_->setSingleShot(true);
    checkTimer_->setInterval(kCheckPauseMs);
    connect(checkTimer_, &QTimer::timeout, this, &WorkbenchWindow::CheckNow);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryPauseMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &WorkbenchWindow::KeepForRecovery);
    // Each edit restarts the check timer but not a running recovery timer. With edits at 0, 300
    // and 600 ms the check comes at 1000 ms, once typing rests, whereas the recovery copy still
    // falls due during typing that never pauses. Signals with nothing removed and nothing added
    // start neither.
    connect(editor_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed == 0 && added == 0) return;
        checkTimer_->start();
        if (!recoveryTimer_->isActive()) recoveryTimer_->start();
    });
    connect(editor_->document(), &QTextDocument::modificationChanged, this, &WorkbenchWindow::UpdateCaption);
    // A line without a cell of the loaded program does nothing. The click only sends a request:
    // the margin itself changes when ShowMachine next reads the breakpoints from the emulator.
    connect(editor_, &SourceEditor::breakpointLineClicked, this, [this](int line) {
        if (const auto cell = CellOfLine(line)) emit Requests()->breakpointToggled(*cell);
    });
}

// The margin and the menu emit on the docks' own object, so one set of connections hears the
// requests from all of them.
MachineRequests* WorkbenchWindow::Requests() const {
    return docks_->Requests();
}

// Shares the label with the stop reason, so the text lasts only until ShowMachine writes the
// reason of an ended run or, with no run under way, clears it.
void WorkbenchWindow::ShowRefusal(const std::string& text) {
    ShowStatus(*stopStatus_, CoreText(text));
}

void WorkbenchWindow::SetUpMessages() {
    messages_->setObjectName(QStringLiteral("SourceMessages"));
    messages_->setAccessibleName(CoreText(kSourceMessagesName));
    messages_->setWordWrap(true);
    // Activation covers the keyboard and itemClicked the single mouse click. Where the platform
    // sends both, the second jump goes to the same place. The line and column are the ones
    // ShowMessages stored under these two roles.
    connect(messages_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        editor_->GoTo(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    connect(messages_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        editor_->GoTo(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
}

// Derives the tool tip from the menu caption: "&Открыть..." with Ctrl+O becomes "Открыть
// (Ctrl+O)", and an action without a key gets the bare words. The object name matters beyond
// styling, since SetUpMenus finds the tool bar's actions by it.
QAction* WorkbenchWindow::NewAction(const QString& text, const QKeySequence& key, const QString& name,
                                    const std::function<void()>& handler) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty()) action->setShortcut(key);
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    if (plain.endsWith(QStringLiteral("..."))) plain.chop(3);
    action->setToolTip(key.isEmpty() ? plain
                                     : plain + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                                           QLatin1Char(')'));
    connect(action, &QAction::triggered, this, handler);
    // Belonging to the window itself, the action answers its shortcut whether or not a menu or
    // button shows it.
    addAction(action);
    return action;
}

void WorkbenchWindow::SetUpMenus() {
    QToolBar* tools = addToolBar(QStringLiteral("Инструменты"));
    tools->setObjectName(QStringLiteral("WorkbenchToolBar"));
    tools->setAccessibleName(CoreText(kWorkbenchToolBarName));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->setMovable(false);
    // The menus come before the tool bar is filled, because the tool bar takes over the actions
    // they create.
    QMenu* file = SetUpFileMenu();
    QMenu* edit = SetUpEditMenu();
    QMenu* program = SetUpProgramMenu();
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    for (QDockWidget* dock : {docks_->Listing(), docks_->Registers(), docks_->Watch()})
        view->addAction(dock->toggleViewAction());
    // Looks among this window's children, where NewAction puts every action. The strings below
    // must match the names given in the menu methods, and a mismatch shows only at run time.
    const auto named = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    for (const char* name : {"NewAction", "OpenAction", "SaveAction"}) tools->addAction(named(name));
    tools->addSeparator();
    for (const char* name : {"AssembleAction", "StepAction", "StepBackAction", "RunAction", "AnimateAction",
                             "StopAction", "BreakpointAction"})
        tools->addAction(named(name));
    // The tool tip has no mnemonic ampersand and includes the key, so a screen reader speaks both
    // the command and its shortcut.
    for (QAction* action : tools->actions())
        if (QWidget* button = tools->widgetForAction(action)) button->setAccessibleName(action->toolTip());
    Q_UNUSED(file);
    Q_UNUSED(edit);
    Q_UNUSED(program);
    // A screen reader names a menu by its title.
    menuBar()->setAccessibleName(CoreText(kWorkbenchMenuBarName));
    // The search goes down into submenus, so the recent files menu is named too. title() returns a
    // copy, and removing the ampersand from it leaves the menu's mnemonic in place.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->setAccessibleName(menu->title().remove('&'));
}

QMenu* WorkbenchWindow::SetUpFileMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Файл"));
    menu->addAction(
        NewAction(QStringLiteral("&Новый"), QKeySequence::New, QStringLiteral("NewAction"), [this] {
            // NewFile and OpenFile replace the text without asking, so the menu handlers ask
            // first.
            if (AskToSaveChanges()) NewFile();
        }));
    menu->addAction(NewAction(QStringLiteral("&Открыть..."), QKeySequence::Open, QStringLiteral("OpenAction"),
                              [this] { OpenWithDialog(); }));
    recentMenu_ = menu->addMenu(QStringLiteral("&Последние файлы"));
    recentMenu_->setObjectName(QStringLiteral("RecentFilesMenu"));
    // Filled each time it is about to open, so it shows the list as the settings hold it at that
    // moment.
    connect(recentMenu_, &QMenu::aboutToShow, this, &WorkbenchWindow::FillRecentMenu);
    menu->addAction(NewAction(QStringLiteral("&Сохранить"), QKeySequence::Save, QStringLiteral("SaveAction"),
                              [this] { Save(); }));
    menu->addAction(NewAction(QStringLiteral("Сохранить &как..."),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QStringLiteral("SaveAsAction"),
                              [this] { SaveWithDialog(); }));
    menu->addSeparator();
    menu->addAction(NewAction(QStringLiteral("&Закрыть"), QKeySequence(Qt::CTRL | Qt::Key_W),
                              QStringLiteral("CloseAction"), [this] { close(); }));
    return menu;
}

QMenu* WorkbenchWindow::SetUpEditMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Правка"));
    QAction* undo = NewAction(QStringLiteral("&Отменить"), QKeySequence::Undo, QStringLiteral("UndoAction"),
                              [this] { editor_->undo(); });
    QAction* redo = NewAction(QStringLiteral("&Повторить"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              QStringLiteral("RedoAction"), [this] { editor_->redo(); });
    // The editor's signals report only changes, so the starting state, with nothing to undo or
    // redo, is set by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(editor_, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(editor_, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    menu->addAction(undo);
    menu->addAction(redo);
    menu->addSeparator();
    menu->addAction(NewAction(QStringLiteral("&Найти..."), QKeySequence::Find, QStringLiteral("FindAction"),
                              [this] { findBar_->ShowFind(false); }));
    menu->addAction(NewAction(QStringLiteral("Найти &далее"), QKeySequence(Qt::Key_F3),
                              QStringLiteral("FindNextAction"), [this] { findBar_->FindNext(); }));
    menu->addAction(NewAction(QStringLiteral("&Заменить..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                              QStringLiteral("ReplaceAction"), [this] { findBar_->ShowFind(true); }));
    menu->addSeparator();
    menu->addAction(NewAction(QStringLiteral("&Закомментировать строки"),
                              QKeySequence(Qt::CTRL | Qt::Key_Slash), QStringLiteral("CommentAction"),
                              [this] { editor_->CommentLines(); }));
    menu->addAction(NewAction(QStringLiteral("&Раскомментировать строки"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Slash),
                              QStringLiteral("UncommentAction"), [this] { editor_->UncommentLines(); }));
    return menu;
}

// The program commands, with the captions and keys of the core's table.
QMenu* WorkbenchWindow::SetUpProgramMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("П&рограмма"));
    menu->addAction(
        CommandAction(MachineCommand::kAssemble, "AssembleAction", [this] { AssembleAndLoad(); }));
    menu->addSeparator();
    // The table lives only during this call; connect stores its own copy of each handler.
    const struct {
        MachineCommand command;
        const char* name;
        std::function<void()> handler;
    } commands[] = {
        {MachineCommand::kStep, "StepAction", [this] { commands_.step(); }},
        {MachineCommand::kStepBack, "StepBackAction", [this] { commands_.stepBack(); }},
        {MachineCommand::kRun, "RunAction", [this] { commands_.run(); }},
        {MachineCommand::kRunToCursor, "RunToCursorAction", [this] { RunToCursor(); }},
        {MachineCommand::kAnimate, "AnimateAction", [this] { commands_.animate(); }},
        {MachineCommand::kStop, "StopAction", [this] { commands_.stop(); }},
        {MachineCommand::kBreakpoint, "BreakpointAction", [this] { ToggleBreakpointAtCursor(); }},
    };
    for (const auto& command : commands) {
        QAction* action = CommandAction(command.command, command.name, command.handler);
        menu->addAction(action);
        // Stop stays enabled without a program, and so does assembling, which is the way to get
        // one. The others begin disabled and wait for a call of SetProgramLoaded(true);
        // AssembleAndLoad does not make that call itself.
        if (command.command != MachineCommand::kStop) programActions_.append(action);
    }
    SetProgramLoaded(false);
    return menu;
}

// The key is parsed as portable text, so the table's spelling means the same on each platform and
// in each language, while the tool tip shows the native form.
QAction* WorkbenchWindow::CommandAction(MachineCommand command, const char* name,
                                        const std::function<void()>& handler) {
    const CommandKey& entry = KeyOf(command);
    return NewAction(CoreText(entry.caption), QKeySequence(CoreText(entry.key), QKeySequence::PortableText),
                     QString::fromLatin1(name), handler);
}

void WorkbenchWindow::SetUpStatusLine() {
    for (QLabel* label : {fileStatus_, sakStatus_, stopStatus_, countStatus_}) statusBar()->addWidget(label);
    fileStatus_->setObjectName(QStringLiteral("LoadedFileStatus"));
    sakStatus_->setObjectName(QStringLiteral("SakStatus"));
    stopStatus_->setObjectName(QStringLiteral("StopStatus"));
    countStatus_->setObjectName(QStringLiteral("CountStatus"));
    fileStatus_->setAccessibleName(CoreText(kLoadedFileStatusName));
    sakStatus_->setAccessibleName(CoreText(kSakStatusName));
    stopStatus_->setAccessibleName(CoreText(kStopStatusName));
    countStatus_->setAccessibleName(CoreText(kCountStatusName));
    statusBar()->setAccessibleName(CoreText(kStatusLineName));
    if (auto* grip = statusBar()->findChild<QSizeGrip*>()) grip->setAccessibleName(CoreText(kSizeGripName));
    fileStatus_->setText(CoreText(kNothingLoadedStatus));
    // The texts that change at every command take fixed room, so that a new
    // one repaints just its label and lays out nothing else.
    const QFontMetrics metrics = sakStatus_->fontMetrics();
    const int height = metrics.height();
    // Width is measured once from a sample: 0xFF is the highest cell number, and the count is
    // taken as eight digits. One line height is added as a margin. A longer text would not widen
    // the label, so a change of wording needs a matching sample.
    sakStatus_->setFixedSize(metrics.horizontalAdvance(CoreText(SakStatusText(0xFF))) + height, height);
    countStatus_->setFixedSize(metrics.horizontalAdvance(CoreText(CountStatusText(99999999))) + height,
                               height);
    KeepLabelPaintings(*sakStatus_);
    KeepLabelPaintings(*countStatus_);
}

void WorkbenchWindow::SetProgramLoaded(bool loaded) {
    for (QAction* action : programActions_) action->setEnabled(loaded);
}

bool WorkbenchWindow::Modified() const {
    return editor_->document()->isModified();
}

// The file's name as the caption and the boxes say it.
std::string WorkbenchWindow::ShownFileName() const {
    return fileName_.isEmpty() ? std::string(kNewFileName) : QFileInfo(fileName_).fileName().toStdString();
}

void WorkbenchWindow::UpdateCaption() {
    setWindowTitle(CoreText(WorkbenchTitle(ShownFileName(), Modified())));
}

// Setting the text also clears the undo history. DropRecovery has to come last, because CheckNow
// ends by calling KeepForRecovery.
void WorkbenchWindow::NewFile() {
    editor_->setPlainText(QString());
    editor_->document()->setModified(false);
    SetFile(QString());
    CheckNow();
    DropRecovery();
}

// The file is read before anything changes, so a failure leaves the text, its name and its
// modified state as they were. The absolute path is kept, so that a later change of the working
// directory does not redirect Save and the recent list compares like with like.
bool WorkbenchWindow::OpenFile(const QString& path) {
    std::string failure;
    const auto text = ReadWholeFile(QFileInfo(path).absoluteFilePath().toStdString(), failure);
    if (!text) {
        ShowProblem(failure);
        return false;
    }
    // The size is passed along, so a zero byte in the file does not cut the text short.
    editor_->setPlainText(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())));
    editor_->document()->setModified(false);
    SetFile(QFileInfo(path).absoluteFilePath());
    AddRecentFile(fileName_);
    CheckNow();
    return true;
}

void WorkbenchWindow::SetFile(const QString& path) {
    fileName_ = path;
    UpdateCaption();
}

bool WorkbenchWindow::Save() {
    if (fileName_.isEmpty()) return SaveWithDialog();
    return WriteText(fileName_);
}

// The window takes the new name only after the write succeeds; a failed save leaves it bound to
// the old file.
bool WorkbenchWindow::SaveAs(const QString& path) {
    if (!WriteText(QFileInfo(path).absoluteFilePath())) return false;
    SetFile(QFileInfo(path).absoluteFilePath());
    AddRecentFile(fileName_);
    return true;
}

// Written beside and renamed: the file is whole or as it was.
bool WorkbenchWindow::WriteText(const QString& path) {
    const QByteArray bytes = editor_->toPlainText().toUtf8();
    std::string failure;
    if (!WriteFileWhole(path.toStdString(), std::string_view(bytes.constData(), bytes.size()), failure)) {
        ShowProblem(failure);
        return false;
    }
    // Reached only after a successful write. On failure the text stays modified and its recovery
    // copy stays too, so closing still asks.
    editor_->document()->setModified(false);
    DropRecovery();
    UpdateCaption();
    return true;
}

void WorkbenchWindow::ShowProblem(const std::string& text) {
    ShowModalBox(this, QMessageBox::Warning, CoreText(kWorkbenchCaption), text, QMessageBox::Ok);
}

// The question comes before the dialog, so Cancel there means no dialog appears. The dialog starts
// in the current file's folder, or in the working directory for an unnamed text.
void WorkbenchWindow::OpenWithDialog() {
    if (!AskToSaveChanges()) return;
    CompleterClosingFileDialog dialog(this, CoreText(kOpenSourceTitle),
                                      fileName_.isEmpty() ? QDir::currentPath() : QFileInfo(fileName_).path(),
                                      CoreText(kSourceFilesFilter));
    dialog.setObjectName(QStringLiteral("WorkbenchOpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({CoreText(kSourceFilesFilter), CoreText(kAllFilesFilter)});
    UseRussianFileTexts(dialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenFile(dialog.selectedFiles().constFirst());
}

bool WorkbenchWindow::SaveWithDialog() {
    CompleterClosingFileDialog dialog(this, CoreText(kSaveSourceTitle),
                                      fileName_.isEmpty() ? QDir::currentPath() : fileName_,
                                      CoreText(kSourceFilesFilter));
    dialog.setObjectName(QStringLiteral("WorkbenchSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: "prog" is saved as "prog.vasm".
    dialog.setDefaultSuffix(QStringLiteral("vasm"));
    dialog.setNameFilters({CoreText(kSourceFilesFilter), CoreText(kAllFilesFilter)});
    UseRussianFileTexts(dialog);
    // This false travels up through Save and AskToSaveChanges, so cancelling the dialog also
    // cancels the closing or opening that led here.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return SaveAs(dialog.selectedFiles().constFirst());
}

// Closing asks about unsaved changes: save, drop them, or stay.
bool WorkbenchWindow::AskToSaveChanges() {
    if (!Modified()) return true;
    const auto answer = ShowModalBox(this, QMessageBox::Question, CoreText(kWorkbenchCaption),
                                     SaveChangesQuestion(ShownFileName()),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save) return Save();
    if (answer == QMessageBox::Discard) {
        DropRecovery();
        return true;
    }
    return false;
}

void WorkbenchWindow::closeEvent(QCloseEvent* event) {
    if (AskToSaveChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Moves a known path to the front: a, b, c with b opened again becomes b, a, c. A new path on a
// full list of eight makes nine, and the oldest goes.
void WorkbenchWindow::AddRecentFile(const QString& path) {
    QStringList recent = RecentSourceFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles) recent.removeLast();
    Settings().setValue(kRecentKey, recent);
    emit recentFilesChanged();
}

void WorkbenchWindow::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = RecentSourceFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The number is the mnemonic, a single digit because the list holds at most eight.
        // Ampersands in the path are doubled to show as themselves, so "R&D.vasm" is written
        // "R&&D.vasm". The path goes in last, so a "%1" inside it is not taken for a placeholder.
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        // Captures the untouched path by value, not the escaped caption, and not the list, which
        // is gone by the time of the click.
        connect(entry, &QAction::triggered, this, [this, path] {
            if (AskToSaveChanges()) OpenFile(path);
        });
    }
    if (recent.isEmpty()) recentMenu_->addAction(CoreText(kNoRecentFiles))->setEnabled(false);
}

void WorkbenchWindow::CheckNow() {
    // Callers also come here directly, so a check still pending would only repeat this one.
    checkTimer_->stop();
    // The bytes need a named variable, because the string_view passed to Assemble only points into
    // them.
    const QByteArray text = editor_->toPlainText().toUtf8();
    std::vector<SourceError> errors;
    // Errors arrive one by one through the callback, warnings together in the result. The
    // assembled program is not used: a check leaves loaded_ and the machine alone.
    const AssemblyResult result = Assemble(std::string_view(text.constData(), text.size()),
                                           [&errors](const SourceError& e) { errors.push_back(e); });
    ShowMarks(errors, result.warnings);
    KeepForRecovery();
}

void WorkbenchWindow::ShowMarks(const std::vector<SourceError>& errors,
                                const std::vector<SourceError>& warnings) {
    std::vector<SourceMark> marks = MarksOf(errors, false);
    const std::vector<SourceMark> more = MarksOf(warnings, true);
    marks.insert(marks.end(), more.begin(), more.end());
    // The errors went in first and the sort is stable, so at the same line and column an error
    // stays above a warning. An error at 5:2 and a warning at 3:1 come out with the warning first.
    std::stable_sort(marks.begin(), marks.end(), [](const SourceMark& a, const SourceMark& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    editor_->SetMarks(marks);
    // Has to follow SetMarks, since the list is filled from the marks the editor holds.
    ShowMessages();
}

void WorkbenchWindow::ShowMessages() {
    messages_->clear();
    const QStyle* style = QApplication::style();
    for (const SourceMark& mark : editor_->Marks()) {
        const SourceError note{static_cast<std::size_t>(mark.line), static_cast<std::size_t>(mark.column),
                               mark.message.toStdString()};
        auto* item = new QListWidgetItem(
            style->standardIcon(mark.warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical),
            CoreText(SourceNoteText(note, mark.warning ? SourceNote::kWarning : SourceNote::kError)));
        item->setToolTip(item->text());
        // Keeps the position with the item for the click handlers, so they need not parse the
        // message text.
        item->setData(Qt::UserRole, mark.line);
        item->setData(Qt::UserRole + 1, mark.column);
        messages_->addItem(item);
    }
}

void WorkbenchWindow::AssembleAndLoad() {
    // The load command is given a file name, not the text, so the file must first hold exactly
    // what the editor shows. Without a name or a successful save nothing is assembled.
    if ((Modified() || fileName_.isEmpty()) && !Save()) return;
    KeepForRecovery();
    const QByteArray text = editor_->toPlainText().toUtf8();
    std::vector<SourceError> errors;
    // Assembled here as well as handed to the command, because the marks and the map from cells to
    // lines come from this result.
    AssemblyResult result = Assemble(std::string_view(text.constData(), text.size()),
                                     [&errors](const SourceError& e) { errors.push_back(e); });
    ShowMarks(errors, result.warnings);
    const AssembleAndLoadOutcome outcome = commands_.assembleAndLoad(fileName_.toStdString());
    // Errors in the source are already listed under the editor, so the box is kept for failures of
    // another kind.
    if (!outcome.failure.empty() && outcome.errorCount == 0) ShowProblem(outcome.failure);
    if (!outcome.loaded) {
        // Goes to the first error the assembler reported, which need not be the topmost mark.
        // loaded_ and the file's status stay as they were, still describing the earlier load.
        if (!errors.empty())
            editor_->GoTo(static_cast<int>(errors[0].line), static_cast<int>(errors[0].column));
        return;
    }
    loaded_ = std::move(result.program);
    loadedTestFile_ = QString::fromStdString(outcome.testFile);
    docks_->UseProgram(loaded_, editor_->toPlainText());
    fileStatus_->setText(CoreText(LoadedFileStatus(QFileInfo(loadedTestFile_).fileName().toStdString())));
    // Any redraw during the command still used the old map of cells to lines, so the machine is
    // shown again now that loaded_ is replaced.
    if (emulator_ != nullptr) ShowMachine(*emulator_, emulator_->CurrentChanges());
}

// Empty when nothing has been loaded from here or the cell comes from no source line. The number
// refers to the text as it was loaded; later edits do not shift it.
std::optional<int> WorkbenchWindow::LineOfCell(std::uint8_t cell) const {
    if (!loaded_ || !loaded_->cells[cell]) return std::nullopt;
    return static_cast<int>(loaded_->cells[cell]->line);
}

std::optional<std::uint8_t> WorkbenchWindow::CellOfLine(int line) const {
    if (!loaded_) return std::nullopt;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (loaded_->cells[cell] && static_cast<int>(loaded_->cells[cell]->line) == line)
            return static_cast<std::uint8_t>(cell);
    return std::nullopt;
}

void WorkbenchWindow::ShowMachine(const Emulator& emulator, const StateChanges& changes) {
    // Only the address is kept, so the emulator must outlive its use by this window.
    emulator_ = &emulator;
    const MachineState& state = emulator.State();
    docks_->Show(emulator, changes);
    editor_->SetExecutionLine(LineOfCell(state.SAK));
    UpdateBreakpointLines(emulator);
    ShowStatus(*sakStatus_, CoreText(SakStatusText(state.SAK)));
    ShowStatus(*countStatus_, CoreText(CountStatusText(emulator.HistoryDepth())));
    // An ended run shows its reason. While a run is under way the label is left alone, and
    // otherwise an old reason or refusal is cleared.
    if (const auto& run = emulator.EndedRun()) {
        ShowStatus(*stopStatus_, CoreText(WorkbenchStopText(*run, state.SAK)));
    } else if (!emulator.RunUnderWay()) {
        ShowStatus(*stopStatus_, QString());
    }
    // A hidden window is kept up to date in all but the scrolling, which depends on what the
    // listing has in view.
    if (isVisible()) BringSakIntoView(state.SAK);
}

// A SAK out of view comes to the middle of the listing, so that the next
// instructions are in view too and the listing seldom scrolls.
void WorkbenchWindow::BringSakIntoView(std::uint8_t sak) {
    QTableView* listing = docks_->ListingView();
    const QModelIndex row = listing->model()->index(sak, 0);
    // The whole row must lie inside the viewport, so a row cut off at the edge also counts as out
    // of view. The model's row number is the cell number.
    if (!listing->viewport()->rect().contains(listing->visualRect(row)))
        listing->scrollTo(row, QAbstractItemView::PositionAtCenter);
}

// Shows the machine at once instead of waiting for the first change. Each call adds a connection,
// so it is meant to be called once; the connection ends with this window.
void WorkbenchWindow::Follow(const EmulatorEvents& events) {
    emulator_ = &events.Machine();
    connect(&events, &EmulatorEvents::changed, this,
            [this] { ShowMachine(*emulator_, emulator_->CurrentChanges()); });
    ShowMachine(*emulator_, emulator_->CurrentChanges());
}

// The margin marks the lines of the cells with breakpoints and watchpoints;
// only their cells are looked up, not the lines of all 256 at every Step.
void WorkbenchWindow::UpdateBreakpointLines(const Emulator& emulator) {
    const std::bitset<kMemoryCells> marked = emulator.Breakpoints() | emulator.Watchpoints();
    // As sets, several marked cells of one line give a single mark. A cell with both a breakpoint
    // and a watchpoint puts its line into both.
    std::set<int> breakpoints, watched;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        if (!marked.test(cell)) continue;
        const auto line = LineOfCell(static_cast<std::uint8_t>(cell));
        if (!line) continue;
        if (emulator.Breakpoints().test(cell)) breakpoints.insert(*line);
        if (emulator.Watchpoints().test(cell)) watched.insert(*line);
    }
    editor_->SetBreakpointLines(breakpoints);
    editor_->SetWatchLines(watched);
}

void WorkbenchWindow::ToggleBreakpointAtCursor() {
    if (const auto cell = CellOfLine(editor_->CursorLine())) emit Requests()->breakpointToggled(*cell);
}

// Uses the first cell of the cursor's line and does nothing on a line without one, such as a
// comment or any line before the first load.
void WorkbenchWindow::RunToCursor() {
    if (const auto cell = CellOfLine(editor_->CursorLine())) commands_.runTo(*cell);
}

void WorkbenchWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) UsePaletteColours();
    QMainWindow::changeEvent(event);
}

// Judges by the text background, not by a theme name: lightness runs from 0 to 255, so white (255)
// is light and #202020 (32) is dark. The highlighter and the editor must get the same answer, or
// text and background colours would not match.
void WorkbenchWindow::UsePaletteColours() {
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    highlighter_->UseDarkColours(dark);
    editor_->UseDarkColours(dark);
}

}  // namespace vorn
