#pragma once

#include <QCache>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

#include <array>

class QStyleOptionFrame;

namespace vorn {

// The desktop's style with two keyboard and screen conventions that it may
// lack: Alt alone puts the keyboard on the main menu, and a menu taller than
// the screen is one column that scrolls instead of columns that run off the
// screen's edge. It draws the panel of a text field from a kept picture of the
// same size, state and colours: the rounded, smoothed frame costs more than
// the text in it, and the registers' fields show a new text at every Step.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // Everything the style's picture of a field's panel depends on.
    struct PanelKey {
        QSize size;
        qreal ratio = 1;
        int state = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        int direction = 0;
        std::array<QRgb, QPalette::NColorRoles> colours{};
        bool operator==(const PanelKey& other) const = default;
    };
    friend size_t qHash(const PanelKey& key, size_t seed);
    static PanelKey KeyOf(const QStyleOptionFrame& panel, qreal ratio);

    bool DrawKeptFieldPanel(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;

    mutable QCache<PanelKey, QPixmap> panels_{256};
};

}  // namespace vorn
