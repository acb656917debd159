/*
 * Sets up the state the whole program shares (name, style, key filter, Russian locale and
 * translations, font) and keeps exceptions thrown by event handlers from leaving the event loop.
 * Events pass through notify, which catches whatever a handler throws; ReportCurrentException then
 * takes the message from CurrentExceptionMessage and gives it to the installed handler, or to the
 * log while none is set.
 */
#include "ui/application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QtDebug>

#include <exception>
#include <utility>

#include "core/text/message_text.h"
#include "ui/font_configuration.h"
#include "ui/form_look.h"
#include "ui/keyboard.h"
#include "ui/program_style.h"

namespace vorn {
namespace {

constexpr int kFontPoints = 8;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vorn emulator"));
    // The desktop matches the running program with its entry, vorn.desktop.
    setDesktopFileName(QStringLiteral("vorn"));
    // The main menu stays inside the main window, above its client area.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The name of the style in force is read before setStyle replaces it; the application then
    // owns the new style.
    setStyle(new ProgramStyle(style()->name()));
    installEventFilter(new EnterPressesFocusedButton(this));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    if (qtTranslations_.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Qt keeps only the pointer, so the translator is a member and outlives the constructor.
        installTranslator(&qtTranslations_);
    } else {
        qWarning("Qt's Russian translations are missing: standard buttons stay in English");
    }
    // Menus, message boxes and the standard dialogs in the forms' own font,
    // once the font configuration is read.
    FinishReadingFontConfiguration();
    setFont(QFont(InstalledFamily(QStringLiteral("MS Sans Serif")), kFontPoints));
}

void Application::SetExceptionHandler(ExceptionHandler handler) {
    exceptionHandler_ = std::move(handler);
}

void Application::ReportCurrentException() const {
    const std::string message = CurrentExceptionMessage();
    if (exceptionHandler_) {
        exceptionHandler_(message);
    } else {
        qCritical("Unhandled error: %s", message.c_str());
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    // An event whose handler threw counts as not handled.
    return false;
}

Application* Application::Current() {
    return dynamic_cast<Application*>(QCoreApplication::instance());
}

std::string CurrentExceptionMessage() {
    try {
        // Rethrows the exception being handled to learn its type; with none in flight a bare throw
        // ends the program.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return std::string(kUnknownErrorDescription);
    }
}

}  // namespace vorn
