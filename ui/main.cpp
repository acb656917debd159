#include "ui/application.h"
#include "ui/font_configuration.h"
#include "ui/program_windows.h"
#include "ui/start_up.h"
#include "ui/workbench/recovery.h"

int main(int argc, char* argv[]) {
    // --help and --version need no display: they are answered before the
    // application object connects to one.
    if (const auto status = vorn::Answer(vorn::ParseEarlyArguments(argc, argv))) {
        return *status;
    }
    vorn::UseAvailableLocale();
    vorn::StartReadingFontConfiguration();
    vorn::Application app(argc, argv);
    const vorn::StartRequest request = vorn::ParseStartArguments(vorn::Application::arguments());
    if (const auto status = vorn::Answer(request)) {
        return *status;
    }
    vorn::ProgramWindows windows(app);
    windows.Show();
    if (request.file) {
        vorn::LoadAtStart(windows.form1, *request.file);
    }
    // A text that the workbench kept when the program was killed is offered
    // back after the file has opened: it is the newer.
    vorn::OfferRecovery(windows.form1);
    return vorn::Application::exec();
}
