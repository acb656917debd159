#include "ui/program_windows.h"

namespace vorn {

ProgramWindows::ProgramWindows(Application& app) : app_(app) {
    form1.Attach(&form2, &form3, &form4);
    // The windows that show the machine follow the emulator by themselves.
    form2.Follow(form1.Events());
    app_.SetExceptionHandler([this](const std::string& message) { form1.ApplicationException(message); });
}

ProgramWindows::~ProgramWindows() {
    app_.SetExceptionHandler(nullptr);
}

void ProgramWindows::Show() {
    form1.show();
    form1.activateWindow();
}

}  // namespace vorn
