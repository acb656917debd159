#include "ui/kept_paintings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

namespace vorn {
namespace {

// The store holds up to this many bytes of pixels, the least recently shown
// going first.
constexpr qsizetype kStoreBytes = 8 * 1024 * 1024;
// The notes of the states shown hold up to this many.
constexpr qsizetype kSeenStates = 4096;

// Numbers as a state's text, each as two characters: one allocation, where
// formatting them as decimals costs more than the rest of the key.
QString NumbersAsText(std::initializer_list<int> numbers) {
    QString text(static_cast<qsizetype>(2 * numbers.size()), Qt::Uninitialized);
    qsizetype at = 0;
    for (const int number : numbers) {
        const auto bits = static_cast<std::uint32_t>(number);
        text[at++] = QChar(static_cast<char16_t>(bits >> 16));
        text[at++] = QChar(static_cast<char16_t>(bits & 0xFFFF));
    }
    return text;
}

}  // namespace

std::optional<QColor> PlainUnderlay(const QWidget& widget) {
    for (const QWidget* below = widget.parentWidget(); below != nullptr; below = below->parentWidget()) {
        if (below->autoFillBackground() || below->isWindow()) {
            const QBrush brush = below->palette().brush(below->backgroundRole());
            if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return std::nullopt;
            return brush.color();
        }
    }
    return std::nullopt;
}

KeptPaintings::KeptPaintings(QObject* parent) : QObject(parent), paintings_(kStoreBytes) {}

KeptPaintings& KeptPaintings::Shared() {
    static auto* shared = new KeptPaintings(QCoreApplication::instance());
    return *shared;
}

void KeptPaintings::Keep(QWidget& widget, StateKey key) {
    keys_.insert(&widget, std::move(key));
    widget.installEventFilter(this);
    UpdateOpacity(widget);
    connect(&widget, &QObject::destroyed, this, [this](QObject* gone) {
        keys_.remove(gone);
        palettes_.remove(gone);
        shown_.remove(gone);
        for (QList<QWidget*>& kept : windows_) kept.removeOne(static_cast<QWidget*>(gone));
    });
}

size_t qHash(const KeptPaintings::PaintingKey& key, size_t seed) {
    return qHashMulti(seed, key.widget, key.size.width(), key.size.height(), key.font, key.state,
                      key.colours[QPalette::Window], key.colours[QPalette::Base], key.fill);
}

QString KeptPaintings::StateOf(const QWidget& widget) const {
    const auto key = keys_.constFind(&widget);
    return key == keys_.cend() ? QString() : (*key)(widget);
}

// None when the widget is to paint itself.
std::optional<KeptPaintings::PaintingKey> KeptPaintings::KeyOf(const QWidget& widget) const {
    return KeyOf(widget, StateOf(widget), widget.isActiveWindow());
}

std::optional<KeptPaintings::PaintingKey> KeptPaintings::KeyOf(const QWidget& widget, QString state,
                                                               bool active) const {
    PaintingKey key;
    key.state = std::move(state);
    if (key.state.isEmpty()) return std::nullopt;
    key.widget = &widget;
    key.size = widget.size();
    key.ratio = widget.devicePixelRatioF();
    const QPalette& palette = widget.palette();
    key.colours = ColoursOf(widget, palette);
    key.font = widget.font();
    key.enabled = widget.isEnabled();
    key.active = active;
    if (widget.autoFillBackground()) key.fill = palette.brush(widget.backgroundRole()).color().rgba() | 1;
    return key;
}

// Whether the widget shows this state still, as far as its text, palette,
// size, background and being enabled tell: what changes at a Step. A change
// they miss (a font, say) only leaves a state out of the store, which the
// widget then paints itself.
bool KeptPaintings::StillShown(const QWidget& widget, const QString& state) const {
    const auto shown = shown_.constFind(&widget);
    return shown != shown_.cend() && shown->state == state && shown->palette == widget.palette().cacheKey() &&
           shown->size == widget.size() && shown->filled == widget.autoFillBackground() &&
           shown->enabled == widget.isEnabled();
}

// The colours of the palette's current group, read again only when the
// palette or its group changed.
const KeptPaintings::Colours& KeptPaintings::ColoursOf(const QWidget& widget, const QPalette& palette) const {
    PaletteColours& seen = palettes_[&widget];
    if (seen.cacheKey != palette.cacheKey() || seen.group != palette.currentColorGroup()) {
        seen.cacheKey = palette.cacheKey();
        seen.group = palette.currentColorGroup();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            seen.colours[static_cast<std::size_t>(role)] =
                palette.color(static_cast<QPalette::ColorRole>(role)).rgba();
        }
    }
    return seen.colours;
}

// A state goes into the store when it is about to be shown again: it differs
// from what the widget shows now and was shown before. The widgets of a
// window share its activation, asked once.
void KeptPaintings::PaintNewStates(const QObject& window) {
    const bool active = static_cast<const QWidget&>(window).isActiveWindow();
    for (QWidget* widget : windows_.value(&window)) {
        if (widget->window() != &window || !widget->isVisible()) continue;
        QString state = StateOf(*widget);
        if (StillShown(*widget, state)) continue;
        const std::optional<PaintingKey> key = KeyOf(*widget, std::move(state), active);
        if (!key || paintings_.contains(*key)) continue;
        const size_t hash = qHash(*key, 0);
        if (hash != shown_.value(widget).hash && seen_.contains(hash)) PaintIntoStore(*widget, *key);
    }
}

// Notes the state that the widget shows from now on.
void KeptPaintings::NoteShown(const QWidget& widget, const PaintingKey& key) {
    const size_t hash = qHash(key, 0);
    shown_.insert(&widget, Shown{hash, key.state, widget.palette().cacheKey(), key.size,
                                 widget.autoFillBackground(), key.enabled});
    if (seen_.size() >= kSeenStates) seen_.clear();
    seen_.insert(hash);
}

void KeptPaintings::PaintIntoStore(QWidget& widget, const PaintingKey& key) {
    const std::optional<QColor> underlay = PlainUnderlay(widget);
    if (!underlay) return;
    auto painting = std::make_unique<QPixmap>(key.size * key.ratio);
    painting->setDevicePixelRatio(key.ratio);
    {
        QPainter ground(painting.get());
        PaintGround(ground, widget, *underlay);
    }
    widget.render(painting.get(), QPoint(), QRegion(), QWidget::RenderFlags());
    const qsizetype bytes = qsizetype(painting->width()) * painting->height() * painting->depth() / 8;
    if (bytes <= paintings_.maxCost()) paintings_.insert(key, painting.release(), bytes);
}

// A widget painted from the store covers every pixel of itself, and so is
// opaque to the toolkit, which then paints nothing under it; where it paints
// itself it gets its ground first.
bool KeptPaintings::PaintFromStore(QWidget& widget) {
    const std::optional<PaintingKey> key = KeyOf(widget);
    if (key) NoteShown(widget, *key);
    if (const QPixmap* painting = key ? paintings_.object(*key) : nullptr) {
        QPainter(&widget).drawPixmap(0, 0, *painting);
        return true;
    }
    if (widget.testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (const std::optional<QColor> underlay = PlainUnderlay(widget)) {
            QPainter ground(&widget);
            PaintGround(ground, widget, *underlay);
        }
    }
    return false;
}

// What lies under the widget's own painting: the underlay, and the widget's
// background where it fills it.
void KeptPaintings::PaintGround(QPainter& painter, const QWidget& widget, const QColor& underlay) {
    painter.fillRect(widget.rect(), underlay);
    if (widget.autoFillBackground()) {
        painter.fillRect(widget.rect(), widget.palette().brush(widget.backgroundRole()));
    }
}

// Opaque where the underlay is a plain colour, which the widget's ground
// then paints.
void KeptPaintings::UpdateOpacity(QWidget& widget) {
    widget.setAttribute(Qt::WA_OpaquePaintEvent, PlainUnderlay(widget).has_value());
}

// The window is known once the widget is first painted in it.
void KeptPaintings::NoteWindow(QWidget& widget) {
    QWidget* window = widget.window();
    if (!windows_.contains(window)) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this](QObject* gone) { windows_.remove(gone); });
    }
    QList<QWidget*>& kept = windows_[window];
    if (!kept.contains(&widget)) kept.append(&widget);
}

bool KeptPaintings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        PaintNewStates(*watched);
        return false;
    }
    if (!keys_.contains(watched)) return false;
    auto& widget = static_cast<QWidget&>(*watched);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        UpdateOpacity(widget);
        return false;
    }
    if (event->type() != QEvent::Paint) return false;
    NoteWindow(widget);
    return PaintFromStore(widget);
}

void KeepLabelPaintings(QLabel& label) {
    KeptPaintings::Shared().Keep(label, [](const QWidget& widget) {
        const auto& shown = static_cast<const QLabel&>(widget);
        return shown.textFormat() == Qt::PlainText || !Qt::mightBeRichText(shown.text()) ? shown.text()
                                                                                         : QString();
    });
}

void KeepFieldPaintings(QLineEdit& field) {
    KeptPaintings::Shared().Keep(field, [](const QWidget& widget) {
        const auto& shown = static_cast<const QLineEdit&>(widget);
        if (shown.hasFocus() || shown.text().isEmpty()) return QString();
        // The cursor's position, as one character, before the text.
        const QString text = shown.text();
        QString state(text.size() + 1, Qt::Uninitialized);
        state[0] = QChar(static_cast<char16_t>(shown.cursorPosition()));
        std::copy(text.cbegin(), text.cend(), state.begin() + 1);
        return state;
    });
}

void KeepScrollBarPaintings(QScrollBar& bar) {
    KeptPaintings::Shared().Keep(bar, [](const QWidget& widget) {
        const auto& shown = static_cast<const QScrollBar&>(widget);
        if (shown.underMouse() || shown.isSliderDown()) return QString();
        return NumbersAsText({shown.value(), shown.minimum(), shown.maximum(), shown.pageStep(),
                              static_cast<int>(shown.orientation())});
    });
}

}  // namespace vorn
