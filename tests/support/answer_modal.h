#pragma once

// Answers a modal window of a widget test from inside the event loop that
// shows it.
#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include "tests/support/program_session.h"

namespace vorn::test_support {

// Answers the next modal window of type T with the given title from inside
// the event loop that shows it; `answered` tells whether it came. The poll
// belongs to `context`; a window left unanswered is closed after a while, so
// that no test hangs.
template <typename T>
std::shared_ptr<bool> AnswerModal(QObject* context, const QString& title, std::function<void(T*)> answer) {
    auto answered = std::make_shared<bool>(false);
    auto* poll = new QTimer(context);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window != nullptr && window->isVisible() && window->windowTitle() == title) {
            poll->deleteLater();
            *answered = true;
            answer(window);
            if (QTest::currentTestFailed() && window->isVisible()) {
                window->close();
            }
        } else if (++*waited > 500) {
            poll->deleteLater();
            if (QWidget* stuck = QApplication::activeModalWidget()) {
                stuck->close();
            }
        }
    });
    poll->start(10);
    return answered;
}

// One test function's program session and the answers it waits to give: made
// by a test's init(), dropped by its cleanup().
class AnsweredSession {
public:
    AnsweredSession() : polls_(std::make_unique<QObject>()), session_(std::make_unique<ProgramSession>()) {}

    // The session has its folder and its main window the keyboard.
    bool Ready() { return session_->HasFolder() && QTest::qWaitForWindowActive(&session_->Form1()); }
    ProgramSession& Session() { return *session_; }

    template <typename T>
    std::shared_ptr<bool> Answer(const QString& title, std::function<void(T*)> answer) {
        return AnswerModal<T>(polls_.get(), title, std::move(answer));
    }

private:
    std::unique_ptr<QObject> polls_;
    std::unique_ptr<ProgramSession> session_;
};

}  // namespace vorn::test_support
