#include "ui/window_placement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <array>

namespace vorn {
namespace {

// The window's icon and three title bar buttons, and the spacing around them.
// Title bars show the caption in bold, about as large as the desktop's
// general font.
constexpr int kTitleBarControls = 4 * 24 + 24;
// How far each cascaded window stands from the one before it.
constexpr int kCascadeStep = 24;

QMargins MarginsBetween(const QRect& outer, const QRect& inner) {
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Puts the window's frame at `place`. A window's position is that of its
// frame, except while its native window exists but has not been framed yet
// (it is being shown for the first time): then it is that of its client
// area, and the frame it will get is added.
void MoveFrameTo(QWidget& window, QPoint place) {
    if (window.testAttribute(Qt::WA_WState_Created) && window.frameGeometry() == window.geometry()) {
        const QMargins frame = FrameMargins(window);
        place += QPoint(frame.left(), frame.top());
    }
    window.move(place);
}

QRect Desktop(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

int CaptionWidth(const QString& caption) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarControls;
}

QMargins FrameMargins(const QWidget& window) {
    if (window.frameGeometry() != window.geometry()) {
        return MarginsBetween(window.frameGeometry(), window.geometry());
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->frameGeometry() != other->geometry()) {
            return MarginsBetween(other->frameGeometry(), other->geometry());
        }
    }
    return {};
}

void CentreOnDesktop(QWidget& window) {
    const QSize outer = window.size().grownBy(FrameMargins(window));
    MoveFrameTo(window,
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, Desktop(window)).topLeft());
}

void CascadeBelow(QWidget& window, const QWidget& previous) {
    const QRect desktop = Desktop(previous);
    QPoint place = previous.frameGeometry().topLeft() + QPoint(kCascadeStep, kCascadeStep);
    // The window is about as large as the one before it.
    const QSize outer = previous.frameGeometry().size();
    if (place.x() + outer.width() > desktop.right() || place.y() + outer.height() > desktop.bottom()) {
        place = desktop.topLeft();
    }
    MoveFrameTo(window, place);
}

void PlaceClearOf(QWidget& window, const QWidget& other) {
    const QRect desktop = Desktop(other);
    const QRect avoid = other.frameGeometry();
    const QSize outer = window.frameGeometry().size();
    // Below the other window, above it, to its right, to its left: the first
    // place where the whole frame is on the screen.
    const std::array<QPoint, 4> places = {
        QPoint(avoid.left(), avoid.bottom() + 1),
        QPoint(avoid.left(), avoid.top() - outer.height()),
        QPoint(avoid.right() + 1, avoid.top()),
        QPoint(avoid.left() - outer.width(), avoid.top()),
    };
    for (QPoint place : places) {
        // Slid along the side it stands by, to stay within the screen.
        place.setX(std::clamp(place.x(), desktop.left(),
                              std::max(desktop.left(), desktop.right() + 1 - outer.width())));
        place.setY(std::clamp(place.y(), desktop.top(),
                              std::max(desktop.top(), desktop.bottom() + 1 - outer.height())));
        const QRect frame(place, outer);
        if (desktop.contains(frame) && !frame.intersects(avoid)) {
            MoveFrameTo(window, place);
            return;
        }
    }
}

}  // namespace vorn
