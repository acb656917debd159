#pragma once

// The base of a widget test whose every test function runs on a fresh
// program session and answers the modal windows it opens (how: the top of
// tests/support/answer_modal.h).
#include <QObject>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>

#include "tests/support/answer_modal.h"
#include "tests/support/program_session.h"

namespace vorn::test_support {

class SessionTest : public QObject {
    Q_OBJECT

protected:
    ProgramSession& Session() { return *session_; }
    TForm1& Form1() { return session_->Form1(); }

    // Answers the next modal window with the title, as AnswerModal does.
    template <typename T>
    std::shared_ptr<bool> Answer(const QString& title, std::function<void(T*)> answer) {
        return AnswerModal<T>(polls_.get(), title, std::move(answer));
    }
    // Answers every modal window with the title, as AnswerEvery does.
    template <typename T>
    std::shared_ptr<int> AnswerEvery(const QString& title, std::function<void(T*)> answer) {
        return test_support::AnswerEvery<T>(polls_.get(), title, std::move(answer));
    }

    // Drops the test function's answers and session. A derived class whose
    // own cleanup() hides the one below calls it there.
    void EndSession() {
        polls_.reset();
        session_.reset();
    }

private slots:
    void init() {
        // A session left over ends first: it gives the working folder back
        // to the one it started in.
        EndSession();
        polls_ = std::make_unique<QObject>();
        session_ = std::make_unique<ProgramSession>();
        QVERIFY(session_->HasFolder());
        QVERIFY(WaitForActive(&session_->Form1()));
    }

    void cleanup() { EndSession(); }

private:
    std::unique_ptr<QObject> polls_;
    std::unique_ptr<ProgramSession> session_;
};

}  // namespace vorn::test_support
