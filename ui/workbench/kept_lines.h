#pragma once

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QSet>

#include <algorithm>

namespace vorn {

// The pictures of a text's lines in looks they have shown in: a line shown
// again in a look it had costs one copy of its pixels instead of laying out
// and drawing its glyphs. A look holds everything its line's pixels depend
// on, its line's number (Look::line) among it, and compares equal only to
// the same pixels. A picture is kept only for a look that comes back, shown
// twice before, so that lines passed once (a long source stepped through)
// cost no painting into the store and no memory; the least recently shown
// pictures go first.
template <typename Look>
class KeptLines {
public:
    const QPixmap* Picture(const Look& look) const { return pictures_.object(look); }

    // Notes that a line shows in a look; whether it had shown in it twice
    // before, and so is worth keeping.
    bool ComesBack(const Look& look) {
        if (shown_.size() >= kShownLooks) shown_.clear();
        return ++shown_[qHash(look, 0)] > 2;
    }

    void Keep(const Look& look, const QPixmap& picture) {
        const qsizetype bytes = qsizetype(picture.width()) * picture.height() * picture.depth() / 8;
        if (bytes > pictures_.maxCost()) return;
        pictures_.insert(look, new QPixmap(picture), std::max<qsizetype>(bytes, 1));
        lines_.insert(look.line);
    }

    // Whether a line may have a picture: only then is its look worth working
    // out at a paint.
    bool MayHavePicture(int line) const { return lines_.contains(line); }

    qsizetype Pictures() const { return pictures_.size(); }

    void Clear() {
        pictures_.clear();
        shown_.clear();
        lines_.clear();
    }

private:
    static constexpr qsizetype kBytes = 4 * 1024 * 1024;
    static constexpr qsizetype kShownLooks = 4096;
    QCache<Look, QPixmap> pictures_{kBytes};
    QHash<size_t, int> shown_;
    QSet<int> lines_;
};

}  // namespace vorn
