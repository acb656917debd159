// The main window's side of the workbench: its menu entry, and the commands
// the workbench's keys run, the very handlers of the main window's own
// entries, so that both do the same.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/emulator/assemble_and_load.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/debugger_window.h"
#include "ui/machine_requests.h"
#include "ui/workbench/workbench_window.h"
#include "ui_Unit1.h"

namespace vorn {

void TForm1::SetUpWorkbenchEntry() {
    auto* entry = new QAction(QStringLiteral("Рабочее &место..."), this);
    entry->setObjectName(QStringLiteral("WorkbenchEntry"));
    connect(entry, &QAction::triggered, this, [this] { GuardedCall([this] { OpenWorkbench(); }); });
    // In the Файл menu, before Выход.
    for (QAction* top : menuBar()->actions()) {
        if (top->menu() != nullptr && top->menu()->actions().contains(ui->N3)) {
            top->menu()->insertAction(ui->N3, entry);
        }
    }
}

// The keys of the Отладка menu work in the main window, the memory window and
// the debugger window; the workbench has its own entries for them, which
// follow its editor's cursor.
void TForm1::ShareDebugKeys(QWidget& window) {
    for (QAction* entry : {ui->StepBackEntry, ui->RunToCursorEntry, ui->AnimateEntry, ui->BreakpointEntry,
                           ui->ClearBreakpointsEntry, ui->DebuggerEntry}) {
        window.addAction(entry);
    }
}

WorkbenchWindow* TForm1::OpenWorkbench(const QString& file) {
    if (workbench_ == nullptr) {
        const auto guarded = [this](std::function<void()> command) {
            return [this, command] { GuardedCall(command); };
        };
        WorkbenchCommands commands;
        commands.assembleAndLoad = [this](const std::string& source) { return AssembleForWorkbench(source); };
        commands.step = guarded([this] { Button3Click(); });
        commands.stepBack = guarded([this] { StepBackClick(); });
        commands.run = guarded([this] { Button2Click(); });
        commands.animate = guarded([this] { AnimateClick(); });
        commands.stop = guarded([this] {
            StopAnimation();
            if (run_.Running()) run_.Stop();
        });
        commands.runTo = [this](std::uint8_t cell) {
            GuardedCall([this, cell] {
                StopAnimation();
                run_.Execute(emulator_, cell);
            });
        };
        // A window of its own, not the main window's child: the keys of the
        // main window's menus stay out of it.
        workbench_ = new WorkbenchWindow(std::move(commands));
        AnswerRequests(*workbench_->Requests(),
                       [this](const std::string& text) { workbench_->ShowRefusal(text); });
        workbench_->Follow(events_);
        RefreshWorkbench();
    }
    if (!file.isEmpty()) workbench_->OpenFile(file);
    workbench_->show();
    workbench_->raise();
    workbench_->activateWindow();
    return workbench_;
}

// Assembles and loads as Файл → Ассемблировать и загрузить... does, the
// errors left to the workbench to mark.
AssembleAndLoadOutcome TForm1::AssembleForWorkbench(const std::string& source) {
    StopAnimation();
    AssembleAndLoadOutcome outcome = AssembleAndLoad(emulator_, source, hooks_, ReplaceQuestionBox());
    KeepLoadedProgram(source, outcome.loaded && programLoaded_);
    return outcome;
}

// Closing the main window ends the program asking nothing: unsaved text stays
// in the recovery file for the next start.
void TForm1::KeepWorkbenchText() {
    if (workbench_ != nullptr) {
        workbench_->KeepForRecovery();
    }
}

void TForm1::CloseWorkbench() {
    delete workbench_;
    workbench_ = nullptr;
}

void TForm1::RefreshWorkbench() {
    if (workbench_ == nullptr) {
        return;
    }
    workbench_->SetProgramLoaded(programLoaded_);
}

}  // namespace vorn
