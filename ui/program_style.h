#pragma once

#include <QCache>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

#include <array>

class QStyleOptionFrame;
class QStyleOptionSlider;

namespace vorn {

// The desktop's style with two keyboard and screen conventions that it may
// lack: Alt alone puts the keyboard on the main menu, and a menu taller than
// the screen is one column that scrolls instead of columns that run off the
// screen's edge. It draws the panel of a text field from a kept picture of the
// same size, state and colours: the rounded, smoothed frame costs more than
// the text in it, and the registers' fields show a new text at every Step.
// Under the toolkit's own style it skips the rows' panels that style leaves
// empty.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString& desktopStyle);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    using Colours = std::array<QRgb, QPalette::NColorRoles>;
    static Colours ColoursOf(const QPalette& palette);

    // Everything the style's picture of a field's panel depends on.
    struct PanelKey {
        QSize size;
        qreal ratio = 1;
        int state = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        int direction = 0;
        Colours colours{};
        bool operator==(const PanelKey& other) const = default;
    };
    friend size_t qHash(const PanelKey& key, size_t seed);
    static PanelKey KeyOf(const QStyleOptionFrame& panel, qreal ratio);

    bool DrawKeptFieldPanel(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;

    mutable QCache<PanelKey, QPixmap> panels_{256};

    // Everything a scroll bar's pictures depend on but its slider's place.
    struct ScrollBarKey {
        QSize size;
        int state = 0;
        int direction = 0;
        int orientation = 0;
        bool upsideDown = false;
        int minimum = 0;
        int maximum = 0;
        int pageStep = 0;
        int subControls = 0;
        Colours colours{};
        QRgb underlay = 0;
        bool operator==(const ScrollBarKey& other) const = default;
    };
    friend size_t qHash(const ScrollBarKey& key, size_t seed);
    // The bar with its slider a quarter from either end, and where the slider
    // stands in each; none when the two sliders overlap or touch an arrow.
    struct ScrollBarPictures {
        QPixmap nearStart, nearEnd;
        QRect sliderNearStart, sliderNearEnd;
    };
    static ScrollBarKey KeyOf(const QStyleOptionSlider& bar, const QColor& underlay);
    QRect SliderRect(const QStyleOptionSlider& bar, int position, const QWidget* widget) const;
    static QRect SliderBand(const QStyleOptionSlider& bar, const QRect& slider);
    bool ClearOfArrows(const QStyleOptionSlider& bar, const QRect& band, const QWidget* widget) const;
    QPixmap PaintScrollBar(const QStyleOptionSlider& bar, int position, const QColor& underlay,
                           const QWidget* widget) const;
    const ScrollBarPictures* KeptScrollBar(const QStyleOptionSlider& bar, const QColor& underlay,
                                           const QWidget* widget) const;
    bool DrawKeptScrollBar(const QStyleOptionSlider& bar, QPainter& painter, const QWidget* widget) const;

    mutable QCache<ScrollBarKey, ScrollBarPictures> scrollBars_{32};
    // Whether the desktop's style is the toolkit's own, whose scroll bars are
    // known to paint so and whose rows' panels to leave most rows empty.
    bool toolkitStyle_ = false;
};

}  // namespace vorn
