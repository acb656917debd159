#include "ui/scroll_bar_names.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace vorn {

void NameScrollBars(QWidget& window) {
    for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
        const QString name = area->accessibleName();
        if (name.isEmpty()) continue;
        area->verticalScrollBar()->setAccessibleName(QStringLiteral("Прокрутка по вертикали: ") + name);
        area->horizontalScrollBar()->setAccessibleName(QStringLiteral("Прокрутка по горизонтали: ") + name);
    }
}

}  // namespace vorn
