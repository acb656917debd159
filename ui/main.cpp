#include "ui/application.h"
#include "ui/program_windows.h"

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    vorn::ProgramWindows windows(app);
    windows.Show();
    return vorn::Application::exec();
}
