/*
 * Fits text and menus into fixed-size forms. InstalledFamily picks the family that
 * UseInstalledFamily then sets on a widget's own font. FitMonospaceWidth only measures and hands
 * back a changed copy, so its caller must set the result. UseCompactItems gives one menu bar a
 * style that overrides two spacings and the item width and leaves the rest to the base style.
 */
#include "ui/form_look.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace vorn {

QString InstalledFamily(const QString& design) {
    // Read once, at the first call: a font installed or registered later is not seen.
    static const QStringList installed = QFontDatabase::families();
    static const QHash<QString, QStringList> standIns = {
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Courier New"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Courier"), QStringLiteral("DejaVu Sans Mono")}},
        {QStringLiteral("Courier"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
          QStringLiteral("DejaVu Sans Mono")}},
    };
    if (installed.contains(design, Qt::CaseInsensitive)) {
        return design;
    }
    for (const QString& family : standIns.value(design)) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return design;
}

void UseInstalledFamily(QWidget& widget) {
    QFont font = widget.font();
    font.setFamily(InstalledFamily(font.family()));
    widget.setFont(font);
}

QFont FitMonospaceWidth(QFont font, int characters, int width) {
    const int needed = QFontMetrics(font).horizontalAdvance(QString(characters, QChar('0')));
    if (needed > width) {
        // Stretch is a percentage, and the integer division rounds it down, towards the narrower
        // side: 640 pixels needed in 600 give 60000 / 640 = 93.
        font.setStretch(width * 100 / needed);
    }
    return font;
}

namespace {

// The application's style, with menu bar items that keep a small margin
// around their captions and no gaps between them.
class CompactMenuBarStyle : public QProxyStyle {
public:
    static constexpr int kItemMargin = 4;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_MenuBarItemSpacing || metric == PM_MenuBarHMargin) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                // The ampersand marks a shortcut letter and takes no room on the bar, so "&File"
                // is measured as "File"; a caption of 28 pixels gives an item of 28 + 2 * 4 = 36.
                const QString caption = QString(item->text).remove(QLatin1Char('&'));
                result.setWidth(item->fontMetrics.horizontalAdvance(caption) + 2 * kItemMargin);
            }
        }
        return result;
    }
};

}  // namespace

void UseCompactItems(QMenuBar& menuBar) {
    auto* style = new CompactMenuBarStyle;
    // A widget does not take ownership of the style set on it, so the parent is what deletes it
    // along with the menu bar.
    style->setParent(&menuBar);
    menuBar.setStyle(style);
}

}  // namespace vorn
