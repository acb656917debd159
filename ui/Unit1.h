#pragma once

#include <QMainWindow>

#include <functional>
#include <string>

#include <optional>

#include "core/emulator/assemble_and_load.h"
#include "core/emulator/emulator.h"
#include "core/task/task.h"
#include "core/task/task_program.h"
#include "ui/emulator_events.h"
#include "ui/program_animation.h"
#include "ui/program_run.h"

class QAction;
class QFileDialog;
class QMenu;

namespace Ui {
class TForm1;
}

namespace vorn {

class TForm2;
class TForm3;
class TForm4;
class DebuggerWindow;
class MachineRequests;
class GuideWindow;
class WorkbenchWindow;
struct AssembleAndLoadOutcome;
class TaskWindow;

// The main window: holds the one machine state of the program and offers
// every command as a push button, a toolbar button or a menu entry.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Hands over the memory window, the word search dialog and the About box,
    // which start-up creates after the main window.
    void Attach(TForm2* memoryWindow, TForm3* searchDialog, TForm4* aboutBox);

    // The debugger window, made hidden at its first use.
    DebuggerWindow& Debugger();

    const MachineState& State() const { return emulator_.State(); }

    // The emulator's changes, for every window that follows it.
    const EmulatorEvents& Events() const { return events_; }

    // Reads a test file into the machine: a path, or a bare name taken
    // relative to the working directory (UTF-8).
    void LoadFile(const std::string& fileName);

    // Assembles a source (a path, UTF-8) beside itself and loads the test
    // file it gives, as Файл → Ассемблировать и загрузить... does.
    void AssembleFile(const std::string& source);

    // The workbench, made at its first use, shown and raised; with a file
    // name, that source opened in it (workbench_menu.cpp).
    WorkbenchWindow* OpenWorkbench(const QString& file = QString());
    // Opens a task file in the task window, as Файл → «Открыть задание...» does.
    void OpenTask(const std::string& fileName);

    // Switches the twelve controls of Run, Step, Word search and Memory window.
    void SetProgramCommands(bool enabled);

    // The modal warning box of a failed operation; nothing for an empty text.
    void ShowOperationError(const std::string& text);

    // Reports an error that escaped an event handler and offers to close the
    // program; start-up hands it to the application.
    void ApplicationException(const std::string& message);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUpWindow();
    void SetUpKeyboard();
    void BindCommands();
    template <typename Handler>
    void Guarded(Handler&& handler);
    void GuardedCall(const std::function<void()>& handler);
    void FormActivate();

    void Button1Click();
    void OpenFromListItem(QAction* item);
    void N2Click();
    void AssembleClick();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void N12Click();
    void GuideClick();
    void Button51Click();

    ReplaceQuestion ReplaceQuestionBox();
    std::string RunOpenDialog();
    QFileDialog& OpenDialog1();
    QFileDialog& SourceDialog();
    QFileDialog& TaskDialog();

    // The Отладка menu (debug_menu.cpp).
    void BindDebugCommands();
    void StepBackClick();
    void RunToCursorClick();
    void AnimateClick();
    void BreakpointClick();
    void ClearBreakpointsClick();
    void DebuggerClick();
    void ToggleBreakpoint(std::uint8_t cell);
    void ToggleWatchpoint(std::uint8_t cell);
    void BackToWrite(std::uint8_t cell, const std::function<void(const std::string&)>& refuse);
    void AnswerRequests(const MachineRequests& requests,
                        const std::function<void(const std::string&)>& refuse);
    void EditCell(std::uint8_t cell, std::uint16_t word);
    void EditRegister(RegisterName name, std::uint16_t value);
    void StopAnimation();
    void SetDebugCommands(bool programLoaded);
    void UpdateDebugCommands();
    std::uint8_t CursorCell() const;
    void PlaceDebugger();

    // The workbench (workbench_menu.cpp).
    void SetUpWorkbenchEntry();
    void RefreshWorkbench();
    void KeepWorkbenchText();
    void ShareDebugKeys(QWidget& window);
    void ConnectDebugger();
    void CloseWorkbench();
    AssembleAndLoadOutcome AssembleForWorkbench(const std::string& source);
    // Tasks with checks (task_menu.cpp).
    void BindTaskCommands();
    void TaskClick();
    void KeepLoadedProgram(const std::string& fileName, bool loaded);
    void ShowLoadedNames();
    void OpenTaskCase(const Task& task, const TaskCase& c);

    Ui::TForm1* ui;
    WorkbenchWindow* workbench_ = nullptr;
    Emulator emulator_;
    EmulatorEvents events_;
    LoaderHooks hooks_;
    ProgramRun run_;
    ProgramAnimation animation_;
    QMenu* popupMenu_;
    QAction* stopAnimationKey_ = nullptr;  // Esc, while the animated run goes on
    QFileDialog* openDialog_ = nullptr;    // made at its first use
    QFileDialog* sourceDialog_ = nullptr;  // likewise
    QFileDialog* taskDialog_ = nullptr;    // likewise
    TForm2* memoryWindow_ = nullptr;
    TForm3* searchDialog_ = nullptr;
    TForm4* aboutBox_ = nullptr;
    bool memoryWindowPlaced_ = false;
    DebuggerWindow* debugger_ = nullptr;        // made at its first use
    GuideWindow* guide_ = nullptr;              // the guide, made at its first use
    TaskWindow* taskWindow_ = nullptr;          // made when the first task is opened
    std::optional<TaskProgram> loadedProgram_;  // the words of the last load, as loaded
    bool debuggerPlaced_ = false;
    bool programLoaded_ = false;  // the program commands are on
};

}  // namespace vorn
