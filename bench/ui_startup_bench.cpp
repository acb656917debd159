// Start-up of the windowed program up to its shown main window, measured side
// by side with the start-up of an empty Qt window. The target: at most 1.5
// times as long as the empty window, on the X server (QT_QPA_PLATFORM=xcb,
// under Xvfb) as offscreen. Each iteration starts this executable anew as a
// child process (so that process start, library loading and the application
// object count too); the child starts the program as ui/main.cpp does and
// reports on a pipe when its window is shown, and the time to that report is
// the iteration's time. Offscreen unless QT_QPA_PLATFORM says otherwise.
//
// The first text of any Qt program waits for the desktop's font configuration
// and its first font, which an empty window never loads: the window with one
// line of text shows that floor. Offscreen, where the empty window does little
// besides loading the libraries, the floor alone is about 1.6 times the empty
// window; on the X server, where connecting costs both alike, it is lower.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ui/application.h"
#include "ui/font_configuration.h"
#include "ui/program_windows.h"
#include "ui/start_up.h"
#include "ui/workbench/recovery.h"

extern char** environ;

namespace {

constexpr char kChildOption[] = "--startup-child=";

// Processes events until the window is exposed, then tells the parent.
int ReportShown(QWidget& window) {
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    const char shown = '1';
    const bool told = write(STDOUT_FILENO, &shown, 1) == 1;
    std::_Exit(told ? 0 : 1);
}

int RunChild(const std::string& mode, int argc, char** argv) {
    if (mode == "empty" || mode == "text") {
        QApplication app(argc, argv);
        QLabel window(mode == "text" ? QStringLiteral("Ввод исходных данных") : QString());
        window.resize(258, 204);
        window.show();
        return ReportShown(window);
    }
    // As ui/main.cpp starts the program with no file to open.
    vorn::UseAvailableLocale();
    vorn::StartReadingFontConfiguration();
    vorn::Application app(argc, argv);
    vorn::ProgramWindows windows(app);
    windows.Show();
    vorn::OfferRecovery(windows.form1);
    return ReportShown(windows.form1);
}

// Starts this executable as a child in the given mode and gives the seconds
// until it reported its window shown; negative on failure.
double TimeChildStartup(const char* mode) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string option = std::string(kChildOption) + mode;
    char* childArgs[] = {self.data(), option.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, childArgs, environ) == 0;
    close(pipeEnds[1]);
    char shown = 0;
    const bool reported = spawned && read(pipeEnds[0], &shown, 1) == 1;
    const auto end = std::chrono::steady_clock::now();

    close(pipeEnds[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned) {
        waitpid(child, &status, 0);
    }
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

void Startup(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        const double seconds = TimeChildStartup(mode);
        if (seconds < 0) {
            state.SkipWithError("the child did not show its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartupEmptyQtWindow(benchmark::State& state) {
    Startup(state, "empty");
}

// The first text of a program loads the font system, which an empty window
// never does: this shows how much of the difference that is.
void BM_StartupQtWindowWithText(benchmark::State& state) {
    Startup(state, "text");
}

void BM_StartupMainWindow(benchmark::State& state) {
    Startup(state, "vorn");
}

BENCHMARK(BM_StartupEmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartupQtWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartupMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        return RunChild(argv[1] + std::strlen(kChildOption), argc, argv);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The children look for a text that the workbench kept in a data folder
    // of their own, empty, as on a first start: a kept text would stop them
    // at its question.
    char dataFolder[] = "/tmp/vorn-startup-bench-XXXXXX";
    if (mkdtemp(dataFolder) == nullptr) return 1;
    setenv("XDG_DATA_HOME", dataFolder, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rmdir(dataFolder);
    return 0;
}
