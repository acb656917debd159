#pragma once

// What the screen shows of a widget, and waiting for its next painting: to
// compare a widget painted some cheaper way with a twin that paints itself.
#include <QEvent>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "tests/support/waits.h"

namespace vorn::test_support {

// The widget's pixels as the screen shows them.
inline QImage OnScreen(QWidget& widget) {
    QWidget* window = widget.window();
    const QRect place(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .copy(place)
        .convertToFormat(QImage::Format_RGB32);
}

// Counts the paintings of the widgets it watches.
class PaintCount : public QObject {
public:
    int paintings = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paintings;
        return false;
    }
};

// Waits until the widget has been painted anew, and with it everything else
// of its window that was to be.
inline bool PaintedAnew(QWidget& widget) {
    PaintCount count;
    widget.installEventFilter(&count);
    return WaitUntil([&] { return count.paintings > 0; });
}

}  // namespace vorn::test_support
