// The main window's side of the workbench: its menu entry, and the commands
// the workbench's keys run, the very handlers of the main window's own
// entries, so that both do the same.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/emulator/assemble_and_load.h"
#include "ui/Unit1.h"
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
            top->menu()->insertSeparator(ui->N3);
        }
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
        commands.toggleBreakpoint = [this](std::uint8_t cell) {
            GuardedCall([this, cell] { ToggleBreakpoint(cell); });
        };
        workbench_ = new WorkbenchWindow(std::move(commands), this);
        workbench_->setWindowFlag(Qt::Window);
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
    return AssembleAndLoad(emulator_, source, hooks_);
}

void TForm1::RefreshWorkbench() {
    if (workbench_ == nullptr) {
        return;
    }
    workbench_->SetProgramLoaded(programLoaded_);
}

}  // namespace vorn
