#pragma once

#include <QApplication>
#include <QTranslator>

#include <functional>
#include <string>

namespace vorn {

// The application object of the program: its title, Qt's own Russian texts
// for the standard buttons and dialogs, and one handler for every exception
// that escapes an event handler of any window.
class Application : public QApplication {
public:
    using ExceptionHandler = std::function<void(const std::string& message)>;

    Application(int& argc, char** argv);

    // The handler that gets the message of every escaping exception.
    void SetExceptionHandler(ExceptionHandler handler);

    // Hands the exception being handled to the handler; for catch blocks.
    void ReportCurrentException() const;

    bool notify(QObject* receiver, QEvent* event) override;

    // The running Application, or null when the application object is another.
    static Application* Current();

private:
    ExceptionHandler exceptionHandler_;
    QTranslator qtTranslations_;
};

// The message of the exception being handled (for a catch block).
std::string CurrentExceptionMessage();

}  // namespace vorn
