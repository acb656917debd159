#include "ui/program_windows.h"

namespace vorn {

ProgramWindows::ProgramWindows() {
    form1.Attach(&form2, &form3, &form4);
}

void ProgramWindows::Show() {
    form1.show();
    form1.activateWindow();
}

}  // namespace vorn
