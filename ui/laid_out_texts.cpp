/*
 * Lays out each text on first request and serves it from a hash until the store is emptied.
 */
#include "ui/laid_out_texts.h"

#include <QTransform>

namespace vorn {

const QStaticText& LaidOutTexts::Of(const QString& text, const QFont& font) {
    if (font != font_ || texts_.size() >= capacity_) {
        texts_.clear();
        font_ = font;
    }
    auto found = texts_.find(text);
    if (found == texts_.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(hint_);
        laidOut.prepare(QTransform(), font);
        found = texts_.insert(text, laidOut);
    }
    // The reference lasts only until the next call, which may clear or rehash the store.
    return found.value();
}

}  // namespace vorn
