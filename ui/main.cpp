#include "ui/application.h"
#include "ui/program_windows.h"
#include "ui/start_up.h"

int main(int argc, char* argv[]) {
    // --help and --version need no display: they are answered before the
    // application object connects to one.
    if (const auto status = vorn::Answer(vorn::ParseEarlyArguments(argc, argv))) {
        return *status;
    }
    vorn::UseAvailableLocale();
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
    return vorn::Application::exec();
}
