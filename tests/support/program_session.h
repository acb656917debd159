#pragma once

// The whole program for a widget test: its four windows, created and shown as
// at start-up, with a fresh temporary folder as the working directory. When
// the session goes, the windows go and the working directory is restored.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "tests/support/modal_answers.h"
#include "tests/support/waits.h"
#include "ui/application.h"
#include "ui/program_windows.h"

namespace vorn::test_support {

class ProgramSession {
public:
    ProgramSession() : startFolder_(QDir::currentPath()) {
        ModalAnswers::Instance();  // from now on, an unexpected modal window fails the test
        if (folder_.isValid()) {
            QDir::setCurrent(folder_.path());
        }
        windows_ = std::make_unique<ProgramWindows>(*Application::Current());
        windows_->Show();
    }
    ~ProgramSession() {
        windows_.reset();
        QDir::setCurrent(startFolder_);
    }
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool HasFolder() const { return folder_.isValid(); }
    ProgramWindows& Windows() { return *windows_; }
    TForm1& Form1() { return windows_->form1; }

    // A control of the main window, by its object name.
    template <typename T>
    T* Control(const QString& name) {
        T* control = Form1().findChild<T*>(name);
        if (control == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return control;
    }

    QTableView* Grid() { return windows_->form2.findChild<QTableView*>("StringGrid2"); }
    QString GridText(int row, int column) { return Grid()->model()->index(row, column).data().toString(); }

    // Writes a file into the working folder.
    void WriteFile(const QString& name, const QByteArray& content) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Loads content as the test file program.dat of the working folder.
    void Load(const QByteArray& content) {
        WriteFile("program.dat", content);
        Form1().LoadFile("program.dat");
    }

private:
    QTemporaryDir folder_;
    QString startFolder_;
    std::unique_ptr<ProgramWindows> windows_;
};

}  // namespace vorn::test_support
