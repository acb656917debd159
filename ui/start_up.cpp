/*
 * Turns the command line into a StartRequest and carries that request out. ParseEarlyArguments
 * scans the raw argv and ParseStartArguments the toolkit's list; Answer then prints what the
 * request asks for and gives the exit status, or nothing when the windows are to open.
 * UseAvailableLocale changes the process environment, so it has to come before the application
 * object, while LoadAtStart only queues its work for the event loop.
 */
#include "ui/start_up.h"

#include <QFileInfo>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/argument_kit.h"
#include "core/text/argument_text.h"
#include "core/text/usage_text.h"
#include "core/text/window_text.h"
#include "ui/Unit1.h"
#include "ui/core_text.h"
#include "ui/workbench/workbench_window.h"

namespace vorn {
namespace {

// The bytes go out as UTF-8 with an explicit length, whatever locale is set.
void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

StartRequest Refusal(const QString& message) {
    return {StartRequest::Action::Refuse, std::nullopt,
            QString::fromStdString(VornRefusalText(message.toStdString()))};
}

}  // namespace

QString StartHelpText() {
    return CoreText(kVornUsage);
}

QString StartVersionText() {
    return QString::fromStdString(VornVersionText(VORN_VERSION));
}

StartRequest ParseEarlyArguments(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // What follows "--" is a file name: with "vorn -- --help" this scan ends here and
        // ParseStartArguments takes "--help" as the file.
        if (argument == "--") {
            break;
        }
        if (argument == "--help" || argument == "-h") {
            return {StartRequest::Action::PrintHelp, std::nullopt, {}};
        }
        if (argument == "--version") {
            return {StartRequest::Action::PrintVersion, std::nullopt, {}};
        }
    }
    return {};
}

StartRequest ParseStartArguments(const QStringList& arguments) {
    std::vector<std::string> texts;
    for (qsizetype i = 1; i < arguments.size(); ++i) texts.push_back(arguments[i].toStdString());
    // The views point into the strings of texts, so they are made only after the last push_back; a
    // later one could move the strings.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    StartRequest request;
    bool optionsEnd = false;
    try {
        for (ArgumentCursor cursor(views); !cursor.AtEnd();) {
            const std::string_view argument = cursor.Next();
            if (!optionsEnd && argument == "--") {
                optionsEnd = true;
            } else if (!optionsEnd && argument.starts_with('-') && argument.size() > 1) {
                throw ArgumentRefusal{UnknownOptionText(argument)};
            } else if (request.file) {
                throw ArgumentRefusal{std::string(kVornOneFileOnly)};
            } else {
                // A lone "-" also gets here, being too short for an option, and so does "-x.dat"
                // once "--" has been seen.
                request.file = QString::fromStdString(std::string(argument));
            }
        }
    } catch (const ArgumentRefusal& refusal) {
        // The refusal is a new request, so a file accepted before the bad argument is dropped.
        return Refusal(QString::fromStdString(refusal.reason));
    }
    return request;
}

std::optional<int> Answer(const StartRequest& request) {
    switch (request.action) {
        case StartRequest::Action::Start:
            return std::nullopt;
        case StartRequest::Action::PrintHelp:
            Print(stdout, StartHelpText());
            return 0;
        case StartRequest::Action::PrintVersion:
            Print(stdout, StartVersionText());
            return 0;
        case StartRequest::Action::Refuse:
            Print(stderr, request.message);
            return 2;
    }
    // Reached only if action holds a value outside the enumerators.
    return 2;
}

void UseAvailableLocale() {
    // A locale the C library cannot load leaves it in the ASCII one: the
    // toolkit's conversions of text for the window system then garble every
    // letter beyond ASCII (the window title that X11 tools read, WM_NAME).
    if (std::setlocale(LC_ALL, "") != nullptr) {
        return;
    }
    // LC_ALL overrides LANG and the other LC_ variables, so setting it alone decides what the next
    // setlocale call reads from the environment.
    qputenv("LC_ALL", "C.UTF-8");
    if (std::setlocale(LC_ALL, "") == nullptr) {
        // The "C" locale exists in every C library, so this last attempt needs no check.
        qputenv("LC_ALL", "C");
        std::setlocale(LC_ALL, "");
    }
}

void LoadAtStart(TForm1& mainWindow, const QString& file) {
    const QFileInfo info(file);
    // Made absolute now, so that a later change of the working directory cannot redirect the
    // delayed load.
    const std::string path = info.absoluteFilePath().toStdString();
    // Only the part after the last dot counts, in any case: "SUM.VASM" is a source, "sum.vasm.dat"
    // is not.
    const bool source = info.suffix().compare(QLatin1String("vasm"), Qt::CaseInsensitive) == 0;
    // The path and the flag are captured by value because this function has returned by the time
    // the timer fires. With mainWindow as context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, &mainWindow, [&mainWindow, path, source] {
        if (source) {
            mainWindow.OpenWorkbench(QString::fromStdString(path))->AssembleAndLoad();
        } else {
            mainWindow.LoadFile(path);
        }
    });
}

}  // namespace vorn
