#include "ui/changed_characters.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "ui/kept_paintings.h"
#include "ui/monospaced_glyphs.h"

namespace vorn {
namespace {

// Everything a painting of the label depends on besides its text.
struct Look {
    QSize size;
    qreal ratio = 1;
    QFont font;
    QRgb text = 0;
    QRgb underlay = 0;
    QRgb fill = 0;  // 0: the label does not fill its background
    bool enabled = true;
    bool active = true;
    bool operator==(const Look& other) const = default;
};

class ChangedCharacters : public QObject {
public:
    explicit ChangedCharacters(QLabel& label) : QObject(&label), label_(label) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Look> LookOf() const;
    struct Painting {
        std::optional<Look> look;
        QString text;
        QPixmap pixels;
    };
    Painting& PaintingIn(const Look& look);
    static QRegion ChangedRegion(const Painting& last, const Look& look, const QString& text);
    void Paint(const Look& look, const QColor& underlay);
    bool DrawCharacters(QPainter& painter, const QRegion& region);
    void DrawText(QPainter& painter) const;

    QLabel& label_;
    // The last paintings in the last looks (a line marked and not), the
    // newest first.
    std::array<Painting, 2> paintings_;
    std::optional<std::pair<QFont, MonospacedGlyphs>> glyphs_;  // of the label's font
};

bool ChangedCharacters::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &label_ || event->type() != QEvent::Paint) return false;
    const std::optional<Look> look = LookOf();
    if (!look) return false;
    Paint(*look, QColor::fromRgba(look->underlay));
    return true;
}

std::optional<Look> ChangedCharacters::LookOf() const {
    if (label_.textFormat() != Qt::PlainText && Qt::mightBeRichText(label_.text())) return std::nullopt;
    if (label_.wordWrap() || !QFontInfo(label_.font()).fixedPitch()) return std::nullopt;
    // Only the plain lines whose text stands where the label itself puts it.
    if (label_.frameWidth() != 0 || label_.margin() != 0 || label_.indent() > 0 ||
        label_.buddy() != nullptr || label_.text().isRightToLeft())
        return std::nullopt;
    const std::optional<QColor> underlay = PlainUnderlay(label_);
    if (!underlay) return std::nullopt;
    const QPalette& palette = label_.palette();
    Look look{label_.size(),      label_.devicePixelRatioF(),
              label_.font(),      palette.color(label_.foregroundRole()).rgba(),
              underlay->rgba(),   0,
              label_.isEnabled(), label_.isActiveWindow()};
    if (label_.autoFillBackground()) {
        const QBrush fill = palette.brush(label_.backgroundRole());
        if (fill.style() != Qt::SolidPattern) return std::nullopt;
        look.fill = fill.color().rgba() | 1;
    }
    return look;
}

// The characters that differ from the last painting's, each with a
// character's room on either side, the whole height of the label; all of it
// when there is no painting in this look.
QRegion ChangedCharacters::ChangedRegion(const Painting& last, const Look& look, const QString& text) {
    const QRect all(QPoint(0, 0), look.size);
    if (last.look != look) return all;
    const QString& shown = last.text;
    const qreal advance = QFontMetricsF(look.font).horizontalAdvance(QLatin1Char('0'));
    const qsizetype common = std::min(text.size(), shown.size());
    QRegion changed;
    const auto add = [&](qsizetype first, qsizetype last) {  // the characters first to last
        const int left = qFloor(qreal(first - 1) * advance);
        const int right = last >= common ? all.right() : qCeil(qreal(last + 2) * advance);
        changed += QRect(QPoint(std::max(left, 0), 0), QPoint(std::min(right, all.right()), all.bottom()));
    };
    for (qsizetype at = 0; at < common; ++at) {
        if (text[at] != shown[at]) add(at, at);
    }
    if (text.size() != shown.size()) add(common, common);
    return changed;
}

// The painting in this look, moved to the front; the oldest one makes way
// for a look not seen before.
ChangedCharacters::Painting& ChangedCharacters::PaintingIn(const Look& look) {
    auto found = std::find_if(paintings_.begin(), paintings_.end(),
                              [&](const Painting& painting) { return painting.look == look; });
    if (found == paintings_.end()) found = paintings_.end() - 1;
    std::rotate(paintings_.begin(), found, found + 1);
    return paintings_.front();
}

// The changed characters are painted over the last painting in this look,
// in place; a look not seen before is painted whole on fresh pixels.
void ChangedCharacters::Paint(const Look& look, const QColor& underlay) {
    const QString text = label_.text();
    Painting& last = PaintingIn(look);
    const QRegion changed = ChangedRegion(last, look, text);
    if (last.look != look) {
        last.pixels = QPixmap(look.size * look.ratio);
        last.pixels.setDevicePixelRatio(look.ratio);
    }
    if (!changed.isEmpty()) {
        QPainter into(&last.pixels);
        into.setClipRegion(changed);
        into.fillRect(label_.rect(), underlay);
        if (look.fill != 0) into.fillRect(label_.rect(), label_.palette().brush(label_.backgroundRole()));
        if (!DrawCharacters(into, changed)) DrawText(into);
    }
    QPainter(&label_).drawPixmap(0, 0, last.pixels);
    last.look = look;
    last.text = text;
}

// The characters that reach into the region, each where the label's text
// puts it, for a line at the left and in the middle of an enabled label (as
// the registers' are) in a font that has their glyphs; else nothing.
bool ChangedCharacters::DrawCharacters(QPainter& painter, const QRegion& region) {
    const QString text = label_.text();
    if (!glyphs_ || glyphs_->first != label_.font())
        glyphs_.emplace(label_.font(), MonospacedGlyphs(label_.font()));
    const MonospacedGlyphs& glyphs = glyphs_->second;
    const Qt::Alignment alignment = QStyle::visualAlignment(Qt::LeftToRight, label_.alignment());
    const bool leftMiddle = (alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == Qt::AlignLeft &&
                            (alignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter;
    if (!label_.isEnabled() || !leftMiddle || !glyphs.Cover(text)) return false;
    QStyleOption option;
    option.initFrom(&label_);
    painter.setPen(QPen(option.palette.brush(label_.foregroundRole()), painter.pen().widthF()));
    // A character on either side too, for glyphs that reach beyond their own.
    glyphs.DrawReaching(painter, label_.contentsRect(), text, region, glyphs.Advance());
    return true;
}

// The text as the label draws it: a plain text without a frame, a margin or
// an indent lies in the whole of the label, aligned as it says.
void ChangedCharacters::DrawText(QPainter& painter) const {
    QStyleOption option;
    option.initFrom(&label_);
    painter.setFont(label_.font());
    const int flags =
        int(QStyle::visualAlignment(Qt::LeftToRight, label_.alignment())) | Qt::TextForceLeftToRight;
    label_.style()->drawItemText(&painter, label_.contentsRect(), flags, option.palette, label_.isEnabled(),
                                 label_.text(), label_.foregroundRole());
}

}  // namespace

void RepaintChangedCharacters(QLabel& label) {
    label.installEventFilter(new ChangedCharacters(label));
}

}  // namespace vorn
