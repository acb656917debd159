#pragma once

// The answers a widget test gives the program's modal windows, and the guard
// that fails a test at once when a modal window comes that it did not expect.
// How to use them: see the top of tests/support/answer_modal.h.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "tests/support/private_home.h"

namespace vorn::test_support {

class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;
    using Matches = std::function<bool(QWidget*)>;

    // How long one modal window may stay the active one before it counts as
    // stuck: far beyond any answer, far below the test's timeout.
    static constexpr std::chrono::seconds kStuckAfter{60};

    // The one instance of the application: made on first use, it watches
    // every window that the application shows from then on.
    static ModalAnswers& Instance() {
        static QPointer<ModalAnswers> instance;
        if (instance.isNull()) {
            instance = new ModalAnswers(QCoreApplication::instance());
        }
        return *instance;
    }

    // Answers the next modal window with the title that `matches`, once, or
    // every one when `every`; `count` counts the answers given. The answer
    // lapses when `owner` is destroyed.
    void Add(QObject* owner, const QString& title, Matches matches, Answer answer, bool every,
             std::shared_ptr<int> count) {
        expected_.removeIf([](const Expected& lapsed) { return lapsed.owner.isNull(); });
        expected_.append({owner, title, std::move(matches), std::move(answer), every, std::move(count)});
    }

    // The titles of the modal windows that came unexpected or got stuck.
    const QStringList& Faults() const { return faults_; }

protected:
    // A modal window is answered as the student meets it: once it has become
    // the active window after it was shown, with the keyboard focus on its
    // control. That it is unexpected shows at once.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!object->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(object);
        if (event->type() == QEvent::Show && !event->spontaneous() && window->isWindow()) {
            // Shown into the active window's place, it waits for no activation.
            const bool active = window->isActiveWindow();
            if (!active && !awaiting_.contains(window)) {
                awaiting_.append(window);
            }
            Queue(window, active);
        } else if (event->type() == QEvent::WindowActivate && awaiting_.removeAll(window) > 0) {
            Queue(window, true);
        }
        return false;
    }

private:
    struct Expected {
        QPointer<QObject> owner;
        QString title;
        Matches matches;
        Answer answer;
        bool every;
        std::shared_ptr<int> count;
    };

    explicit ModalAnswers(QObject* parent) : QObject(parent) {
        QCoreApplication::instance()->installEventFilter(this);
        connect(&stuckWatch_, &QTimer::timeout, this, &ModalAnswers::WatchStuck);
        stuckWatch_.start(1000);
    }

    // The window is looked at from the event loop that it runs, once its
    // title, modality and contents are all set.
    void Queue(QWidget* window, bool activated) {
        QMetaObject::invokeMethod(
            this, [this, activated, shown = QPointer<QWidget>(window)] { Consider(shown, activated); },
            Qt::QueuedConnection);
    }

    void Consider(const QPointer<QWidget>& window, bool activated) {
        awaiting_.removeAll(nullptr);
        if (window.isNull() || !window->isVisible() || !window->isModal()) {
            return;
        }
        const qsizetype match = Match(window);
        if (match < 0) {
            awaiting_.removeAll(window);
            Fail(window, "an unexpected modal window");
        } else if (activated) {
            Give(match, window);
        }
    }

    // The first answer that waits for the window, or -1.
    qsizetype Match(QWidget* window) const {
        const QString title = window->windowTitle();
        for (qsizetype i = 0; i < expected_.size(); ++i) {
            const Expected& expected = expected_[i];
            if (!expected.owner.isNull() && expected.title == title && expected.matches(window)) {
                return i;
            }
        }
        return -1;
    }

    void Give(qsizetype match, const QPointer<QWidget>& window) {
        const Answer answer = expected_[match].answer;
        ++*expected_[match].count;
        if (!expected_[match].every) {
            expected_.removeAt(match);
        }
        answer(window);
        if (QTest::runningTest() && QTest::currentTestFailed() && !window.isNull() && window->isVisible()) {
            Dismiss(window);
        }
    }

    // Fails the running test, naming the window, and closes the window so
    // that the test goes on to its end instead of hanging.
    void Fail(QWidget* window, const char* what) {
        QString message = QStringLiteral("%1: «%2» (%3)")
                              .arg(what, window->windowTitle(), window->metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            message += QStringLiteral(": ") + box->text();
        }
        faults_.append(window->windowTitle());
        if (QTest::runningTest() && QTest::currentTestFunction() != nullptr) {
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        } else {
            qWarning("%s", qPrintable(message));
        }
        Dismiss(window);
    }

    static void Dismiss(QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->done(QDialog::Rejected);
        } else {
            window->hide();
        }
    }

    // A modal window that no answer closes would keep its test waiting until
    // the test's timeout: after kStuckAfter it fails the test instead.
    void WatchStuck() {
        QWidget* active = QApplication::activeModalWidget();
        if (active != watched_) {
            watched_ = active;
            since_.setRemainingTime(kStuckAfter);
        } else if (active != nullptr && active->isVisible() && since_.hasExpired()) {
            Fail(active, "a modal window left open");
            watched_ = nullptr;
        }
    }

    QList<Expected> expected_;
    QList<QPointer<QWidget>> awaiting_;  // shown, not yet activated
    QStringList faults_;
    QTimer stuckWatch_;
    QPointer<QWidget> watched_;
    QDeadlineTimer since_;
};

}  // namespace vorn::test_support
