#include "ui/program_style.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOption>

#include "ui/kept_paintings.h"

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

// A row's panel that the toolkit's own style leaves empty: it fills only a
// selected row's or an alternate row's.
bool EmptyRowPanel(const QStyleOption& option) {
    const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(&option);
    return row != nullptr && !row->state.testFlag(QStyle::State_Selected) &&
           !row->features.testFlag(QStyleOptionViewItem::Alternate);
}

}  // namespace

ProgramStyle::ProgramStyle(const QString& desktopStyle)
    : QProxyStyle(desktopStyle),
      toolkitStyle_(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

size_t qHash(const ProgramStyle::ScrollBarKey& key, size_t seed) {
    return qHashMulti(seed, key.size.width(), key.size.height(), key.state, key.maximum, key.pageStep,
                      key.colours[QPalette::Button], key.underlay);
}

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

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar != nullptr && painter != nullptr &&
        DrawKeptScrollBar(*bar, *painter, widget)) {
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// A table view asks for the panel of a cell's row before each cell; the
// toolkit's own style works out its colours first even where it then paints
// nothing, which for a grid's cells costs more than the rest of the style.
void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == PE_PanelItemViewRow && toolkitStyle_ && option != nullptr && EmptyRowPanel(*option))
        return;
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
    key.colours = ColoursOf(panel.palette);
    return key;
}

// The colours of the palette's current group.
ProgramStyle::Colours ProgramStyle::ColoursOf(const QPalette& palette) {
    Colours colours{};
    const QPalette::ColorGroup group = palette.currentColorGroup();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        colours[std::size_t(role)] = palette.color(group, QPalette::ColorRole(role)).rgba();
    }
    return colours;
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

ProgramStyle::ScrollBarKey ProgramStyle::KeyOf(const QStyleOptionSlider& bar, const QColor& underlay) {
    ScrollBarKey key;
    key.size = bar.rect.size();
    key.state = int(bar.state);
    key.direction = int(bar.direction);
    key.orientation = int(bar.orientation);
    key.upsideDown = bar.upsideDown;
    key.minimum = bar.minimum;
    key.maximum = bar.maximum;
    key.pageStep = bar.pageStep;
    key.subControls = int(bar.subControls);
    key.colours = ColoursOf(bar.palette);
    key.underlay = underlay.rgba();
    return key;
}

// The band across the bar that the slider's painting covers: its place and,
// along the bar, the edge line that the style draws just outside it.
QRect ProgramStyle::SliderBand(const QStyleOptionSlider& bar, const QRect& slider) {
    constexpr int kEdge = 1;
    return bar.orientation == Qt::Vertical
               ? QRect(0, slider.top() - kEdge, bar.rect.width(), slider.height() + 2 * kEdge)
               : QRect(slider.left() - kEdge, 0, slider.width() + 2 * kEdge, bar.rect.height());
}

// Whether a band lies clear of the arrow buttons and of the lines the style
// draws just beside them, where the groove is not the same as elsewhere and
// the slider's smoothed corners would lie on something else.
bool ProgramStyle::ClearOfArrows(const QStyleOptionSlider& bar, const QRect& band,
                                 const QWidget* widget) const {
    constexpr int kBeside = 3;
    QStyleOptionSlider at = bar;
    at.rect.moveTo(0, 0);
    const QMargins beside =
        bar.orientation == Qt::Vertical ? QMargins(0, kBeside, 0, kBeside) : QMargins(kBeside, 0, kBeside, 0);
    for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect button = QProxyStyle::subControlRect(CC_ScrollBar, &at, arrow, widget);
        if (band.intersects(button.marginsAdded(beside))) return false;
    }
    return true;
}

// Where the slider stands with the bar at the origin.
QRect ProgramStyle::SliderRect(const QStyleOptionSlider& bar, int position, const QWidget* widget) const {
    QStyleOptionSlider at = bar;
    at.rect.moveTo(0, 0);
    at.sliderPosition = at.sliderValue = position;
    return QProxyStyle::subControlRect(CC_ScrollBar, &at, SC_ScrollBarSlider, widget);
}

// The bar as the desktop's style paints it over the colour beneath it.
QPixmap ProgramStyle::PaintScrollBar(const QStyleOptionSlider& bar, int position, const QColor& underlay,
                                     const QWidget* widget) const {
    QStyleOptionSlider at = bar;
    at.rect.moveTo(0, 0);
    at.sliderPosition = at.sliderValue = position;
    QPixmap picture(bar.rect.size());
    picture.fill(underlay);
    QPainter into(&picture);
    QProxyStyle::drawComplexControl(CC_ScrollBar, &at, &into, widget);
    return picture;
}

const ProgramStyle::ScrollBarPictures* ProgramStyle::KeptScrollBar(const QStyleOptionSlider& bar,
                                                                   const QColor& underlay,
                                                                   const QWidget* widget) const {
    const ScrollBarKey key = KeyOf(bar, underlay);
    if (const ScrollBarPictures* kept = scrollBars_.object(key)) return kept;
    auto* pictures = new ScrollBarPictures;
    const int quarter = (bar.maximum - bar.minimum) / 4;
    pictures->sliderNearStart = SliderRect(bar, bar.minimum + quarter, widget);
    pictures->sliderNearEnd = SliderRect(bar, bar.maximum - quarter, widget);
    const QRect nearStart = SliderBand(bar, pictures->sliderNearStart);
    if (!nearStart.intersects(SliderBand(bar, pictures->sliderNearEnd)) &&
        ClearOfArrows(bar, nearStart, widget) &&
        ClearOfArrows(bar, SliderBand(bar, pictures->sliderNearEnd), widget)) {
        pictures->nearStart = PaintScrollBar(bar, bar.minimum + quarter, underlay, widget);
        pictures->nearEnd = PaintScrollBar(bar, bar.maximum - quarter, underlay, widget);
    }
    scrollBars_.insert(key, pictures);
    return pictures;
}

// At rest (no mouse over it, nothing pressed), on a plain colour, at whole
// pixels, its slider clear of the arrows: the picture with the slider near
// the start, the groove where that slider stands from the other picture, and
// the slider moved to its place.
bool ProgramStyle::DrawKeptScrollBar(const QStyleOptionSlider& bar, QPainter& painter,
                                     const QWidget* widget) const {
    if (!toolkitStyle_ || qobject_cast<const QScrollBar*>(widget) == nullptr || bar.rect.isEmpty() ||
        bar.maximum - bar.minimum < 2 || (bar.state & (State_MouseOver | State_Sunken)) ||
        bar.activeSubControls != SC_None || painter.worldTransform().type() > QTransform::TxTranslate ||
        painter.device() == nullptr || painter.device()->devicePixelRatioF() != 1) {
        return false;
    }
    const std::optional<QColor> underlay = PlainUnderlay(*widget);
    if (!underlay) return false;
    const ScrollBarPictures& kept = *KeptScrollBar(bar, *underlay, widget);
    const QRect slider = SliderRect(bar, bar.sliderPosition, widget);
    if (kept.nearStart.isNull() || slider.size() != kept.sliderNearStart.size() ||
        !ClearOfArrows(bar, SliderBand(bar, slider), widget)) {
        return false;
    }
    const auto band = [&bar](const QRect& slider) { return SliderBand(bar, slider); };
    const QPoint origin = bar.rect.topLeft();
    const QRect sliderNearStart = band(kept.sliderNearStart);
    painter.drawPixmap(origin, kept.nearStart);
    painter.drawPixmap(sliderNearStart.translated(origin), kept.nearEnd, sliderNearStart);
    painter.drawPixmap(band(slider).translated(origin), kept.nearStart, sliderNearStart);
    return true;
}

}  // namespace vorn
