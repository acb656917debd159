#include "ui/program_style.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace vorn {
namespace {

// Only a field of its own: inside a spin box or a combo box the style draws
// the panel with the box.
bool IsPlainField(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) == nullptr) return false;
    const QWidget* box = widget->parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(box) == nullptr &&
           qobject_cast<const QComboBox*>(box) == nullptr;
}

}  // namespace

size_t qHash(const ProgramStyle::PanelKey& key, size_t seed) {
    return qHashMulti(seed, key.size.width(), key.size.height(), key.state, key.colours[QPalette::Base],
                      key.colours[QPalette::Window]);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_MenuBar_AltKeyNavigation:
        case SH_Menu_Scrollable:
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == PE_PanelLineEdit && option != nullptr && painter != nullptr &&
        DrawKeptFieldPanel(*option, *painter, widget)) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

ProgramStyle::PanelKey ProgramStyle::KeyOf(const QStyleOptionFrame& panel, qreal ratio) {
    PanelKey key;
    key.size = panel.rect.size();
    key.ratio = ratio;
    key.state = int(panel.state);
    key.lineWidth = panel.lineWidth;
    key.midLineWidth = panel.midLineWidth;
    key.features = int(panel.features);
    key.direction = int(panel.direction);
    const QPalette::ColorGroup group = panel.palette.currentColorGroup();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        key.colours[std::size_t(role)] = panel.palette.color(group, QPalette::ColorRole(role)).rgba();
    }
    return key;
}

// Under a plain translation only, so that the picture lands on whole pixels.
bool ProgramStyle::DrawKeptFieldPanel(const QStyleOption& option, QPainter& painter,
                                      const QWidget* widget) const {
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    if (panel == nullptr || !IsPlainField(widget) || panel->rect.isEmpty() ||
        painter.worldTransform().type() > QTransform::TxTranslate || painter.device() == nullptr) {
        return false;
    }
    const PanelKey key = KeyOf(*panel, painter.device()->devicePixelRatioF());
    QPixmap* picture = panels_.object(key);
    if (picture == nullptr) {
        picture = new QPixmap(key.size * key.ratio);
        picture->setDevicePixelRatio(key.ratio);
        picture->fill(Qt::transparent);
        QPainter into(picture);
        QStyleOptionFrame atOrigin = *panel;
        atOrigin.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &into, widget);
        into.end();
        panels_.insert(key, picture);
    }
    painter.drawPixmap(panel->rect.topLeft(), *picture);
    return true;
}

}  // namespace vorn
