/*
 * Turns a Return or Enter press on a focused, enabled button into a click and consumes it; other
 * events go on to the base filter.
 */
#include "ui/keyboard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace vorn {
namespace {

bool IsEnter(const QKeyEvent& key) {
    // Qt reports the keypad's Enter with KeypadModifier, so that one modifier is let through;
    // Ctrl+Enter is not.
    const bool plain = key.modifiers() == Qt::NoModifier ||
                       (key.key() == Qt::Key_Enter && key.modifiers() == Qt::KeypadModifier);
    return plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

// A button that Enter does not reach by itself.
bool NeedsEnter(const QObject* watched) {
    if (const auto* push = qobject_cast<const QPushButton*>(watched)) {
        return !push->autoDefault() && !push->isDefault();
    }
    return qobject_cast<const QToolButton*>(watched) != nullptr;
}

}  // namespace

bool EnterPressesFocusedButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && NeedsEnter(watched)) {
        auto* button = static_cast<QAbstractButton*>(watched);
        if (button->hasFocus() && button->isEnabled() && IsEnter(*static_cast<QKeyEvent*>(event))) {
            button->click();
            // Returning true stops the key here, so the window cannot also act on it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorn
