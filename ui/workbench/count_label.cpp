/*
 * Draws a label's text in two pieces: the head, up to and including the last blank, is copied from
 * a pixmap, and the rest is drawn as text beside it. paintEvent splits the text and leaves the
 * painting to QLabel when there is nothing to split or PaintsAsPlainText refuses. KeepHead must
 * run before head_ is read, since it renews the picture and its advance together.
 */
#include "ui/workbench/count_label.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>

namespace vorn {
namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic;

}  // namespace

// Where the label would draw its text itself, at the left of its contents,
// in the middle, with no frame, margin, indent, mnemonic or rich text.
bool CountLabel::PaintsAsPlainText() const {
    const QString& shown = text();
    // A negative indent counts as none here because the frame width is zero; with a frame, QLabel
    // works one out from the font.
    return alignment() == (Qt::AlignLeft | Qt::AlignVCenter) && frameWidth() == 0 && margin() == 0 &&
           indent() <= 0 && isEnabled() &&
           (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) == 0 &&
           layoutDirection() == Qt::LeftToRight && !shown.contains(u'&') &&
           (textFormat() == Qt::PlainText || !Qt::mightBeRichText(shown)) && !shown.isRightToLeft();
}

void CountLabel::KeepHead(const QString& head) {
    const qreal ratio = devicePixelRatioF();
    const QSize size = contentsRect().size();
    const QPalette& colours = palette();
    // The colour group is compared beside the palette's key, which stays the same when the window
    // turns inactive.
    if (head_.text == head && head_.size == size && head_.ratio == ratio &&
        head_.palette == colours.cacheKey() && head_.group == colours.currentColorGroup() &&
        head_.font == font())
        return;
    head_ = {head,
             size,
             ratio,
             colours.cacheKey(),
             colours.currentColorGroup(),
             font(),
             QFontMetricsF(font()).horizontalAdvance(head),
             QPixmap(size * ratio)};
    // The pixmap is sized in device pixels, 200 by 40 for a 100 by 20 label at ratio 2; with the
    // ratio set first, the painter works in the label's own coordinates.
    head_.picture.setDevicePixelRatio(ratio);
    head_.picture.fill(Qt::transparent);
    QPainter painter(&head_.picture);
    painter.setFont(font());
    style()->drawItemText(&painter, QRect(QPoint(), size), kTextFlags, colours, true, head, foregroundRole());
}

void CountLabel::paintEvent(QPaintEvent* event) {
    const QString& shown = text();
    // "Steps: 12" has its blank at 6, so cut is 7 and the tail "12". No blank gives 0, a trailing
    // one the text's size.
    const qsizetype cut = shown.lastIndexOf(u' ') + 1;
    if (cut <= 0 || cut == shown.size() || !PaintsAsPlainText()) {
        QLabel::paintEvent(event);
        return;
    }
    KeepHead(shown.left(cut));
    const QRect place = contentsRect();
    QPainter painter(this);
    painter.drawPixmap(place.topLeft(), head_.picture);
    painter.setFont(font());
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    painter.drawText(
        QRectF(place.x() + head_.advance, place.y(), place.width() - head_.advance, place.height()),
        kTextFlags, shown.mid(cut));
}

}  // namespace vorn
