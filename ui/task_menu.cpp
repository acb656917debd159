// The main window's tasks with checks: Файл → «Открыть задание...», the
// program kept as it was loaded, and a failed case loaded for the debugger.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

#include "core/asm/debug_info.h"
#include "core/task/task_reader.h"
#include "core/text/message_text.h"
#include "core/text/window_text.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/core_text.h"
#include "ui/debugger_window.h"
#include "ui/file_dialog_look.h"
#include "ui/task_window.h"
#include "ui_Unit1.h"

namespace vorn {

void TForm1::BindTaskCommands() {
    auto* entry = new QAction(CoreText(kTaskEntry), this);
    entry->setObjectName(QStringLiteral("TaskEntry"));
    ui->N1->insertAction(ui->N3, entry);
    connect(entry, &QAction::triggered, this, [this] { GuardedCall([this] { TaskClick(); }); });
}

// The open dialog of task files, set up as the other open dialogs are.
QFileDialog& TForm1::TaskDialog() {
    // Made at the first use and kept for the later ones.
    if (taskDialog_ == nullptr)
        taskDialog_ = NewOpenFileDialog(this, CoreText(kTaskDialogTitle), QStringLiteral("TaskDialog"),
                                        CoreText(kTaskFilesFilter));
    return *taskDialog_;
}

void TForm1::TaskClick() {
    QFileDialog& dialog = TaskDialog();
    // The dialog is reused, so the filter picked last time would otherwise still be selected.
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    OpenTask(dialog.selectedFiles().constFirst().toStdString());
}

// The file is read before the task window is touched: if it has errors, they are shown together,
// one line each, and a task opened earlier stays as it was.
void TForm1::OpenTask(const std::string& fileName) {
    const TaskReading reading = ReadTaskFile(fileName);
    if (!reading.task) {
        std::vector<std::string> lines;
        for (const TaskError& e : reading.errors) lines.push_back(TaskErrorLine(fileName, e));
        ShowOperationError(JoinMessageLines(lines));
        return;
    }
    if (taskWindow_ == nullptr) {
        TaskWindowHooks hooks;
        // The hook looks at loadedProgram_ at each call, so a window made earlier checks the
        // program loaded last. The pointer leads into that member and must not be kept past the
        // next KeepLoadedProgram.
        hooks.LoadedProgram = [this] { return loadedProgram_ ? &*loadedProgram_ : nullptr; };
        hooks.OpenCase = [this](const Task& task, const TaskCase& c) {
            GuardedCall([&] { OpenTaskCase(task, c); });
        };
        taskWindow_ = new TaskWindow(std::move(hooks), this);
    }
    taskWindow_->ShowTask(*reading.task, QFileInfo(QString::fromStdString(fileName)).fileName());
    taskWindow_->show();
    taskWindow_->raise();
    taskWindow_->activateWindow();
}

// The debugger names the cells by the program's labels when they are known.
void TForm1::KeepLoadedProgram(const std::string& fileName, bool loaded) {
    // After a failed load no program is kept, so a check finds nothing loaded and the debugger
    // loses the former label names.
    if (loaded)
        loadedProgram_ = ProgramFromFile(fileName);
    else
        loadedProgram_.reset();
    ShowLoadedNames();
}

void TForm1::ShowLoadedNames() {
    if (debugger_ == nullptr) return;
    if (loadedProgram_ && !loadedProgram_->labels.empty())
        debugger_->UseNames(NamesOfCells(loadedProgram_->labels));
    else
        debugger_->UseNames(std::nullopt);
}

void TForm1::OpenTaskCase(const Task& task, const TaskCase& c) {
    // The task window keeps its results when a later load fails, so a case can still be activated
    // with no program here.
    if (!loadedProgram_) return;
    StopAnimation();
    std::string problem;
    const std::optional<MachineState> start = CaseStartState(task, c, *loadedProgram_, problem);
    // Up to this point the emulator's state has not been replaced; a case that gives no start
    // state only shows its problem.
    if (!start) {
        ShowOperationError(problem);
        return;
    }
    // Restore must precede Run, which starts from the state the emulator holds. The case has
    // therefore already been run, within its own step limit, when the debugger comes up.
    emulator_.Restore(*start);
    SetProgramCommands(true);
    SetDebugCommands(true);
    emulator_.Run(CaseStepLimit(task, c));
    // DebuggerClick is called only for a hidden window; one already open is just raised.
    // Debugger() also comes before the plain use of debugger_ below.
    if (!Debugger().isVisible()) DebuggerClick();
    debugger_->raise();
}

}  // namespace vorn
