#pragma once

// Waiting in a widget test for what it expects to see: a window shown or
// active, a state of the program, a condition. A test waits on the event or
// state it means, never for a fixed time, and as long as a busy machine needs:
// a wait ends as soon as what it waits for comes, so the patience costs a
// passing test nothing, and a wrong program fails it within kPatience,
// naming what was not seen.
//
// Qt's QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE wait five seconds, which a
// machine under load can exceed, and then wait twice as long again only to
// fail a test whose condition did come late. Included after <QtTest>, this
// header gives the three the patience below and no second wait.
#include <QDeadlineTimer>
#include <QWidget>
#include <QtTest>

#include <chrono>

namespace vorn::test_support {

// How long a widget test waits for what must come: far beyond any delay of a
// busy machine, well below ctest's timeout of the test.
inline constexpr std::chrono::milliseconds kPatience{60000};

// Waits until `condition` holds, handling events meanwhile as Qt's own
// QTRY_ loop does (between two looks at the condition, every event that
// comes in a stretch of kLookEvery); false once the patience is spent. A test
// that has failed meanwhile (an unexpected modal window) stops it.
inline constexpr int kLookEvery = 50;  // milliseconds

template <typename Condition>
bool WaitUntil(Condition condition) {
    const QDeadlineTimer deadline(kPatience);
    const auto failed = [] { return QTest::runningTest() && QTest::currentTestFailed(); };
    if (!condition()) {
        QTest::qWait(0);
    }
    while (!condition() && !failed() && !deadline.hasExpired()) {
        QTest::qWait(kLookEvery);
    }
    return condition();
}

// Waits for a window to become the active one.
inline bool WaitForActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, static_cast<int>(kPatience.count()));
}

// Waits for a window to be shown on the screen.
inline bool WaitForExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window, static_cast<int>(kPatience.count()));
}

}  // namespace vorn::test_support

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE

#define QTRY_VERIFY(expr) QTRY_VERIFY2(expr, "not seen in time")

#define QTRY_VERIFY2(expr, message)                                                                \
    do {                                                                                           \
        if (!::vorn::test_support::WaitUntil([&]() -> bool { return static_cast<bool>(expr); })) { \
            QVERIFY2(expr, message);                                                               \
        }                                                                                          \
    } while (false)

#define QTRY_COMPARE(expr, expected)                                                     \
    do {                                                                                 \
        ::vorn::test_support::WaitUntil([&]() -> bool { return (expr) == (expected); }); \
        QCOMPARE(expr, expected);                                                        \
    } while (false)
