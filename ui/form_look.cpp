#include "ui/form_look.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <QWidget>

namespace vorn {

QString InstalledFamily(const QString& design) {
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
        font.setStretch(width * 100 / needed);
    }
    return font;
}

}  // namespace vorn
