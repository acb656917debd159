#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPainter;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace vorn {

// Paints widgets from the pixels of an earlier painting in the same state: a
// line or a field that shows a text again costs one copy instead of laying out
// and drawing its glyphs anew, which is most of what a Step repaints. A
// widget's state is what its caller's key says (its text, say) besides its
// size, palette, font, whether it is enabled, its window active and its
// background filled; an empty key paints as the widget itself would. A state
// not seen before is painted into the store just before its window repaints
// (a widget cannot be painted twice within one paint), over the colour of the
// nearest ancestor that fills its background, and so only where that colour
// is plain. A state is kept only when it comes again after another: the first
// time the widget paints itself, so that a text shown once (a count that
// grows) costs no painting into the store and no memory.
class KeptPaintings : public QObject {
    Q_OBJECT
public:
    using StateKey = std::function<QString(const QWidget& widget)>;

    // The one store of the program's windows.
    static KeptPaintings& Shared();

    // Paints widget from now on from the kept paintings of its states.
    void Keep(QWidget& widget, StateKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Colours = std::array<QRgb, QPalette::NColorRoles>;
    // Everything a painting depends on.
    struct PaintingKey {
        const QObject* widget = nullptr;
        QSize size;
        qreal ratio = 1;
        Colours colours{};
        QFont font;
        bool enabled = true;
        bool active = true;
        QRgb fill = 0;  // 0: the widget does not fill its background
        QString state;
        bool operator==(const PaintingKey& other) const = default;
    };
    friend size_t qHash(const PaintingKey& key, size_t seed);

    // What a widget shows: its state's hash, and what tells at a glance that
    // it shows it still.
    struct Shown {
        size_t hash = 0;
        QString state;
        qint64 palette = 0;
        QSize size;
        bool filled = false;
        bool enabled = true;
    };

    explicit KeptPaintings(QObject* parent = nullptr);
    QString StateOf(const QWidget& widget) const;
    std::optional<PaintingKey> KeyOf(const QWidget& widget) const;
    std::optional<PaintingKey> KeyOf(const QWidget& widget, QString state, bool active) const;
    bool StillShown(const QWidget& widget, const QString& state) const;
    const Colours& ColoursOf(const QWidget& widget, const QPalette& palette) const;
    void PaintNewStates(const QObject& window);
    void NoteShown(const QWidget& widget, const PaintingKey& key);
    void PaintIntoStore(QWidget& widget, const PaintingKey& key);
    bool PaintFromStore(QWidget& widget);
    static void PaintGround(QPainter& painter, const QWidget& widget, const QColor& underlay);
    static void UpdateOpacity(QWidget& widget);
    void NoteWindow(QWidget& widget);

    QHash<const QObject*, StateKey> keys_;
    QCache<PaintingKey, QPixmap> paintings_;
    struct PaletteColours {
        qint64 cacheKey = 0;
        QPalette::ColorGroup group = QPalette::NColorGroups;
        Colours colours{};
    };
    mutable QHash<const QObject*, PaletteColours> palettes_;
    QHash<const QObject*, QList<QWidget*>> windows_;  // each window's widgets kept
    QSet<size_t> seen_;                               // the states shown, by their hash
    QHash<const QObject*, Shown> shown_;              // the state each widget shows
};

// What lies under a widget that does not fill its background: the plain
// colour of the nearest ancestor that does (a window always does); none when
// that is a gradient or a picture.
std::optional<QColor> PlainUnderlay(const QWidget& widget);

// A label painted from the kept paintings of its texts.
void KeepLabelPaintings(QLabel& label);
// A field likewise while it does not have the focus (and so shows no cursor).
void KeepFieldPaintings(QLineEdit& field);
// A scroll bar by its position while the mouse leaves it alone.
void KeepScrollBarPaintings(QScrollBar& bar);

}  // namespace vorn
