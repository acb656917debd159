/*
 * Gives the scroll bars of each named scroll area under a window an accessible name: a direction
 * prefix joined to the area's name.
 */
#include "ui/scroll_bar_names.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "core/text/accessible_text.h"
#include "ui/core_text.h"

namespace vorn {

void NameScrollBars(QWidget& window) {
    for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
        const QString name = area->accessibleName();
        // A bare prefix would not tell which area the bar belongs to.
        if (name.isEmpty()) continue;
        area->verticalScrollBar()->setAccessibleName(CoreText(kVerticalScrollBarName) + name);
        area->horizontalScrollBar()->setAccessibleName(CoreText(kHorizontalScrollBarName) + name);
    }
}

}  // namespace vorn
