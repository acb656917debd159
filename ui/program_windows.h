#pragma once

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/application.h"
#include "ui/debugger_window.h"

namespace vorn {

// The windows of the program, created once at start-up in the order main
// window, memory window, word search dialog, About box; the main window is
// handed the others. The windows added beside them (the debugger, the guide,
// the workbench, the task window) are made at their first use.
struct ProgramWindows {
    // Creates the windows and hands the main window's ApplicationException to
    // app as the handler of every error that escapes an event handler.
    explicit ProgramWindows(Application& app);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Shows the main window; the others stay hidden until a command shows
    // them.
    void Show();

    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    TForm4 form4;

    // The debugger window, made at its first use.
    DebuggerWindow& Debugger() { return form1.Debugger(); }

private:
    Application& app_;
};

}  // namespace vorn
