#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace vorn {

class TForm1;

// What the command line asks of the program, `vorn [FILE]`.
struct StartRequest {
    enum class Action {
        Start,         // show the windows; load `file` first if one is given
        PrintHelp,     // print kStartHelp to stdout and end with status 0
        PrintVersion,  // print the version to stdout and end with status 0
        Refuse,        // print `message` to stderr and end with status 2
    };
    Action action = Action::Start;
    std::optional<QString> file;
    QString message;
};

// The help text of `vorn --help`.
QString StartHelpText();
// The text of `vorn --version`.
QString StartVersionText();

// Looks for --help and --version among the arguments before anything needs a
// display, so that both work without one. Start otherwise.
StartRequest ParseEarlyArguments(int argc, const char* const* argv);

// The arguments left once the toolkit has taken its own (the program's name
// first): at most one file and no option.
StartRequest ParseStartArguments(const QStringList& arguments);

// Prints what the request says to print; returns the exit status, or nothing
// when the program is to start.
std::optional<int> Answer(const StartRequest& request);

// Makes sure that the locale the environment names is one the C library has:
// otherwise the environment names C.UTF-8 instead, for the toolkit and for
// every process the program starts. The windows are Russian by themselves
// (the application's QLocale, Qt's translations, the open dialog's texts),
// whatever locales a machine has. Call before the application object is made.
void UseAvailableLocale();

// Loads the file once the event loop runs, the main window shown, as the
// open dialog does: by its full path, its messages in their boxes. An
// assembler source (.vasm) opens in the workbench, which assembles and loads
// it as Файл → Ассемблировать и загрузить... does.
void LoadAtStart(TForm1& mainWindow, const QString& file);

}  // namespace vorn
