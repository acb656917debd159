#pragma once

// Whether what a window shows on the screen is what it would paint afresh: a
// part that a refresh forgot to repaint still shows its old text.
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "tests/support/waits.h"

namespace vorn::test_support {

// The part of a window as the screen holds it is the part painted afresh,
// once the window's pending paints are done.
inline bool ShowsWhatItWouldPaint(QWidget& part) {
    return WaitUntil([&] {
        QWidget* window = part.window();
        const QRect place(part.mapTo(window, QPoint(0, 0)), part.size());
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage().copy(place);
        const QImage fresh = part.grab().toImage();
        return shown.convertToFormat(QImage::Format_RGB32) == fresh.convertToFormat(QImage::Format_RGB32);
    });
}

}  // namespace vorn::test_support
