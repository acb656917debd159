#pragma once

#include <QProxyStyle>

namespace vorn {

// The desktop's style with two keyboard and screen conventions that it may
// lack: Alt alone puts the keyboard on the main menu, and a menu taller than
// the screen is one column that scrolls instead of columns that run off the
// screen's edge.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace vorn
