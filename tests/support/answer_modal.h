#pragma once

// Answering the program's modal windows in a widget test
// ======================================================
// A modal window (a message box, a file dialog, the search dialog, the
// progress of a run) runs an event loop of its own: the call that opens it
// returns only once it is closed. So a test says how to answer a window
// BEFORE the step that opens it:
//
//     auto chosen = Answer<QFileDialog>("Открыть", [](QFileDialog* dialog) {
//         ChooseFile(dialog, QDir::current().absoluteFilePath("sum.dat"));
//     });
//     Session().Control<QAction>("N2")->trigger();  // returns once answered
//     QVERIFY(*chosen);                              // the window did come
//
// - The answer runs from inside the window's own event loop once the window
//   has become the active one, its focus set, as a student meets it: no
//   poll, no timer and no count of tries decides whether or when it comes,
//   however busy the machine. Answer as a student would: keys, clicks,
//   ChooseFile below for a file dialog (its selectFile does not reach the
//   name box of an active dialog).
// - It answers the next modal window whose title is exactly the one given
//   and whose type is T (QMessageBox, QFileDialog, QDialog, QProgressDialog,
//   a form's class); several answers wait in the order they were given, and
//   an answer may give further answers for the windows it opens itself.
// - The answer must close its window (accept, reject, a button's click, a
//   key). If a check in it fails, the window is closed for it.
// - AnswerEvery answers every such window, as often as one comes, and
//   counts them (a box that each of a hundred loads brings up).
// - Any other modal window fails the running test at once, naming its
//   title and class, and is closed, so the test ends instead of hanging; so
//   does a modal window that stays open for a minute.
// - Answers belong to a context object and lapse with it: SessionTest
//   drops a test function's answers after it.
//
// The guard against unexpected windows watches from the first
// ProgramSession (or the first answer) of the process on. SessionTest
// (session_test.h) is the base of a widget test that runs each test
// function on a fresh program session.
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

#include "tests/support/modal_answers.h"
#include "tests/support/program_session.h"
#include "tests/support/waits.h"

namespace vorn::test_support {

namespace detail {

template <typename T>
std::shared_ptr<int> AddAnswer(QObject* context, const QString& title, std::function<void(T*)> answer,
                               bool every) {
    auto count = std::make_shared<int>(0);
    ModalAnswers::Instance().Add(
        context, title, [](QWidget* window) { return qobject_cast<T*>(window) != nullptr; },
        [answer = std::move(answer)](QWidget* window) { answer(qobject_cast<T*>(window)); }, every, count);
    return count;
}

}  // namespace detail

// Answers the next modal window of type T with the title; `answered` tells
// whether it came. The answer lapses when `context` goes.
template <typename T>
std::shared_ptr<bool> AnswerModal(QObject* context, const QString& title, std::function<void(T*)> answer) {
    auto answered = std::make_shared<bool>(false);
    detail::AddAnswer<T>(
        context, title,
        [answered, answer = std::move(answer)](T* window) {
            *answered = true;
            answer(window);
        },
        false);
    return answered;
}

// Answers every modal window of type T with the title while `context` lives;
// gives the count of the answers.
template <typename T>
std::shared_ptr<int> AnswerEvery(QObject* context, const QString& title, std::function<void(T*)> answer) {
    return detail::AddAnswer<T>(context, title, std::move(answer), true);
}

// Chooses a file in a file dialog as a student does, by its name typed into
// the dialog's name box, and accepts it. (selectFile leaves the name box as
// it is while the box has the focus, as it has in an active dialog.)
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
}

}  // namespace vorn::test_support
