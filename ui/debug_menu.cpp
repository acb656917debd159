// The main window's Отладка menu: step back, run to the cursor, the animated
// run, breakpoints and the debugger window. Each handler maps its entry to the
// emulator; the windows follow the emulator by themselves.
#include <QAction>
#include <QScreen>

#include <algorithm>

#include "core/text/command_text.h"
#include "core/text/debugging_text.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/core_text.h"
#include "ui/debugger_window.h"
#include "ui/machine_requests.h"
#include "ui/window_placement.h"
#include "ui/workbench/workbench_window.h"
#include "ui_Unit1.h"

namespace vorn {

// Made when first asked for, so that start-up does not wait for a window
// that most runs never show; it catches up with the emulator when shown.
DebuggerWindow& TForm1::Debugger() {
    if (debugger_ == nullptr) {
        debugger_ = new DebuggerWindow;
        debugger_->Follow(events_);
        ConnectDebugger();
        ShowLoadedNames();
    }
    return *debugger_;
}

void TForm1::ConnectDebugger() {
    debugger_->addAction(stopAnimationKey_);
    debugger_->UseCommands(
        {ui->N6, ui->StepBackEntry, ui->RunToCursorEntry, ui->AnimateEntry, ui->BreakpointEntry});
    animation_.SetSpeed(debugger_->AnimationSpeed());
    connect(debugger_, &DebuggerWindow::animationSpeedChanged, &animation_, &ProgramAnimation::SetSpeed);
    AnswerRequests(*debugger_->Requests(), [this](const std::string& text) { debugger_->ShowRefusal(text); });
    ShareDebugKeys(*debugger_);
}

// What a window that shows the machine asks for, done as the Отладка menu's
// commands are; refuse says in that window why a request changed nothing.
void TForm1::AnswerRequests(const MachineRequests& requests,
                            const std::function<void(const std::string&)>& refuse) {
    connect(&requests, &MachineRequests::breakpointToggled, this,
            [this](std::uint8_t cell) { GuardedCall([&] { ToggleBreakpoint(cell); }); });
    connect(&requests, &MachineRequests::watchpointToggled, this,
            [this](std::uint8_t cell) { GuardedCall([&] { ToggleWatchpoint(cell); }); });
    connect(&requests, &MachineRequests::backToWriteRequested, this,
            [this, refuse](std::uint8_t cell) { GuardedCall([&] { BackToWrite(cell, refuse); }); });
    connect(&requests, &MachineRequests::cellEdited, this,
            [this](std::uint8_t cell, std::uint16_t word) { GuardedCall([&] { EditCell(cell, word); }); });
    connect(
        &requests, &MachineRequests::registerEdited, this,
        [this](RegisterName name, std::uint16_t value) { GuardedCall([&] { EditRegister(name, value); }); });
}

// The entries' captions and keys are the core's; the menu underlines no letter.
void TForm1::BindDebugCommands() {
    const struct {
        QAction* entry;
        MachineCommand command;
        void (TForm1::*handler)();
    } commands[] = {
        {ui->StepBackEntry, MachineCommand::kStepBack, &TForm1::StepBackClick},
        {ui->RunToCursorEntry, MachineCommand::kRunToCursor, &TForm1::RunToCursorClick},
        {ui->AnimateEntry, MachineCommand::kAnimate, &TForm1::AnimateClick},
        {ui->BreakpointEntry, MachineCommand::kBreakpoint, &TForm1::BreakpointClick},
        {ui->ClearBreakpointsEntry, MachineCommand::kClearBreakpoints, &TForm1::ClearBreakpointsClick},
        {ui->DebuggerEntry, MachineCommand::kDebugger, &TForm1::DebuggerClick},
    };
    for (const auto& [entry, command, handler] : commands) {
        entry->setText(CoreText(PlainCaption(KeyOf(command).caption)));
        entry->setShortcut(QKeySequence(CoreText(KeyOf(command).key), QKeySequence::PortableText));
        connect(entry, &QAction::triggered, this,
                [this, handler = handler] { GuardedCall([&] { (this->*handler)(); }); });
    }
    // Esc stops the animated run in each window that shows it.
    stopAnimationKey_ = new QAction(this);
    stopAnimationKey_->setObjectName(QStringLiteral("StopAnimationKey"));
    stopAnimationKey_->setShortcut(Qt::Key_Escape);
    stopAnimationKey_->setEnabled(false);
    addAction(stopAnimationKey_);
    connect(stopAnimationKey_, &QAction::triggered, this, &TForm1::StopAnimation);
    connect(&animation_, &ProgramAnimation::ended, this, &TForm1::UpdateDebugCommands);
    connect(&events_, &EmulatorEvents::changed, this, &TForm1::UpdateDebugCommands);
}

// Step back.
void TForm1::StepBackClick() {
    StopAnimation();
    emulator_.StepBack();
}

// Run to the cursor: a run like Run, which also ends at the cursor's cell.
void TForm1::RunToCursorClick() {
    StopAnimation();
    run_.Execute(emulator_, CursorCell());
}

// The animated run starts, or stops when it is under way. A cursor at SAK
// sets no target: the run goes on to a halt, a breakpoint or Stop.
void TForm1::AnimateClick() {
    if (animation_.Running()) {
        animation_.Stop();
        return;
    }
    const std::uint8_t cursor = CursorCell();
    animation_.Start(emulator_, cursor == State().SAK ? std::nullopt : std::optional<std::uint8_t>(cursor));
    UpdateDebugCommands();
}

void TForm1::BreakpointClick() {
    ToggleBreakpoint(CursorCell());
}

void TForm1::ClearBreakpointsClick() {
    emulator_.ClearBreakpoints();
}

// The debugger window, shown or hidden; at its first showing it stands to
// the left of the main window, level with the memory window, or higher where
// that would take its bottom off the desktop.
void TForm1::DebuggerClick() {
    DebuggerWindow& debugger = Debugger();
    if (!debuggerPlaced_) {
        PlaceDebugger();
    }
    debugger.setVisible(!debugger.isVisible());
}

void TForm1::PlaceDebugger() {
    const QRect frame = frameGeometry();
    const QRect desktop = screen()->availableGeometry();
    const QSize outer = debugger_->size().grownBy(FrameMargins(*debugger_));
    const int top = std::min(memoryWindow_->y(), desktop.bottom() + 1 - outer.height());
    debugger_->move(std::max(desktop.left(), frame.left() - outer.width()), std::max(desktop.top(), top));
    debuggerPlaced_ = true;
}

void TForm1::ToggleBreakpoint(std::uint8_t cell) {
    emulator_.ToggleBreakpoint(cell);
}

void TForm1::ToggleWatchpoint(std::uint8_t cell) {
    emulator_.ToggleWatchpoint(cell);
}

// Back to just before the last instruction that wrote the cell, as a step
// back is; when none in the history did, refuse says so.
void TForm1::BackToWrite(std::uint8_t cell, const std::function<void(const std::string&)>& refuse) {
    StopAnimation();
    if (!emulator_.BackToWrite(WriteTarget::Cell(cell))) refuse(NoCellWriterText(cell));
}

// A word typed into the debugger's listing: a hand edit, which step back undoes.
void TForm1::EditCell(std::uint8_t cell, std::uint16_t word) {
    StopAnimation();
    emulator_.SetCell(cell, static_cast<Word>(word));
}

// A register typed into the debugger: a hand edit, which step back undoes.
void TForm1::EditRegister(RegisterName name, std::uint16_t value) {
    StopAnimation();
    emulator_.SetRegister(name, value);
}

void TForm1::StopAnimation() {
    animation_.Stop();
}

void TForm1::SetDebugCommands(bool programLoaded) {
    programLoaded_ = programLoaded;
    UpdateDebugCommands();
}

void TForm1::UpdateDebugCommands() {
    ui->StepBackEntry->setEnabled(programLoaded_ && emulator_.HistoryDepth() > 0);
    ui->RunToCursorEntry->setEnabled(programLoaded_);
    ui->AnimateEntry->setEnabled(programLoaded_);
    ui->AnimateEntry->setChecked(animation_.Running());
    stopAnimationKey_->setEnabled(animation_.Running());
    ui->BreakpointEntry->setEnabled(programLoaded_);
    ui->ClearBreakpointsEntry->setEnabled(programLoaded_ && emulator_.Breakpoints().any());
    ui->DebuggerEntry->setEnabled(programLoaded_);
    RefreshWorkbench();
}

// The cursor: the selected row of the debugger's listing while the debugger
// window is shown, else the selected row of the memory window.
std::uint8_t TForm1::CursorCell() const {
    return debugger_ != nullptr && debugger_->isVisible() ? debugger_->CursorCell()
                                                          : memoryWindow_->SelectedRow();
}

}  // namespace vorn
