#include "ui/form_look.h"

#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace vorn {

void AddSansSerifFallbacks(QWidget& widget) {
    QFont font = widget.font();
    font.setFamilies({font.family(), "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    widget.setFont(font);
}

QFont WithMonospaceFallbacks(QFont font) {
    font.setFamilies({font.family(), "Liberation Mono", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFont FitMonospaceWidth(QFont font, int characters, int width) {
    const int needed = QFontMetrics(font).horizontalAdvance(QString(characters, QChar('0')));
    if (needed > width) {
        font.setStretch(width * 100 / needed);
    }
    return font;
}

}  // namespace vorn
