#pragma once

#include <QObject>

namespace vorn {

// Enter presses the focused button in every window of the program, as Space
// does: the push buttons that are not auto-default (they press themselves)
// and the tool buttons that take the keyboard focus. Installed on the
// application.
class EnterPressesFocusedButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorn
