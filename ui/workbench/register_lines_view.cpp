#include "ui/workbench/register_lines_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "ui/change_mark.h"
#include "ui/monospaced_glyphs.h"

namespace vorn {
namespace {

// The lines hold one pixel between them, the column of the memory window's.
constexpr int kLineSpacing = 1;
// The states kept: a few for each line in a loop, and few are shown again.
constexpr qsizetype kKeptStates = 64;
// How far a glyph may reach past its advance, in pixels.
constexpr int kOverhang = 2;

bool IsLatin1(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

// A line to assistive technology: a static text named by what it shows.
class LineAccessible : public QAccessibleInterface {
public:
    LineAccessible(QAccessibleInterface* lines, int line) : lines_(lines), line_(line) {}
    bool isValid() const override { return lines_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return lines_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return lines_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? View().LineText(line_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const QRect place = View().LineRect(line_);
        return QRect(View().mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state = lines_->state();
        state.focusable = false;
        state.readOnly = true;
        return state;
    }

private:
    const RegisterLinesView& View() const { return *static_cast<const RegisterLinesView*>(lines_->object()); }
    QAccessibleInterface* lines_;
    int line_;
};

// The lines as a whole, the parent of each line's interface.
class LinesAccessible : public QAccessibleWidget {
public:
    explicit LinesAccessible(RegisterLinesView* view) : QAccessibleWidget(view, QAccessible::Client) {
        for (int line = 0; line < view->Count(); ++line)
            ids_.push_back(QAccessible::registerAccessibleInterface(new LineAccessible(this, line)));
    }
    ~LinesAccessible() override {
        for (const QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return static_cast<int>(ids_.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int index = 0; index < childCount(); ++index)
            if (this->child(index) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int index = 0; index < childCount(); ++index)
            if (child(index)->rect().contains(x, y)) return child(index);
        return nullptr;
    }

private:
    std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* LinesAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(RegisterLinesView::staticMetaObject.className())) return nullptr;
    return new LinesAccessible(static_cast<RegisterLinesView*>(object));
}

}  // namespace

RegisterLinesView::RegisterLinesView(int count, int characters, const QFont& font, QWidget* parent)
    : QWidget(parent), lines_(static_cast<std::size_t>(count)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinesAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFont(font);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    FitLines(characters);
}

// The lines fit the font as it resolves against the parent's, the font they
// are painted in: a font given without a size takes the parent's.
void RegisterLinesView::FitLines(int characters) {
    characters_ = characters;
    glyphs_ = MonospacedGlyphs(font());
    const QFontMetrics metrics(font());
    lineSize_ =
        QSize(metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) + metrics.averageCharWidth(),
              metrics.height());
    setFixedSize(sizeHint());
}

QSize RegisterLinesView::sizeHint() const {
    return QSize(lineSize_.width(), Count() * lineSize_.height() + (Count() - 1) * kLineSpacing);
}

QRect RegisterLinesView::LineRect(int line) const {
    return QRect(QPoint(0, line * (lineSize_.height() + kLineSpacing)), lineSize_);
}

QPalette RegisterLinesView::LineColours(int line) const {
    QPalette colours = palette();
    if (LineMarked(line)) {
        colours.setColor(QPalette::Window, ChangeMarkColour());
        colours.setColor(QPalette::WindowText, Qt::black);
    }
    return colours;
}

void RegisterLinesView::ShowLine(int line, const QString& text, bool marked) {
    Line& shown = lines_[Index(line)];
    if (shown.text == text && shown.marked == marked) return;
    const bool renamed = shown.text != text;
    update(shown.marked == marked ? ChangedPart(line, shown.text, text) : QRegion(LineRect(line)));
    shown = {text, marked};
    if (renamed && QAccessible::isActive()) {
        if (QAccessibleInterface* lines = QAccessible::queryAccessibleInterface(this)) {
            QAccessibleEvent event(lines->child(line), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Where a new text of the same length differs from the old: in a font of one
// advance for every character, each run of changed characters with a little
// room either side for their glyphs' overhang; the rest of the line shows
// the same glyphs at the same places. In any other font, the whole line.
QRegion RegisterLinesView::ChangedPart(int line, const QString& was, const QString& text) const {
    const QRect whole = LineRect(line);
    if (glyphs_.Advance() <= 0 || was.size() != text.size() || !IsLatin1(was) || !IsLatin1(text))
        return whole;
    QRegion changed;
    for (qsizetype first = 0; first < text.size(); ++first) {
        if (text[first] == was[first]) continue;
        qsizetype end = first + 1;
        while (end < text.size() && text[end] != was[end]) ++end;
        const int left = static_cast<int>(std::floor(qreal(first) * glyphs_.Advance())) - kOverhang;
        const int right = static_cast<int>(std::ceil(qreal(end) * glyphs_.Advance())) + kOverhang;
        changed += QRect(whole.x() + left, whole.y(), right - left, whole.height()) & whole;
        first = end;
    }
    return changed;
}

// A state is told by its text, its mark and the palette's group (the window
// active or not, the view enabled or not); the palette, font, style and pixel
// ratio clear the kept pictures when they change.
QString RegisterLinesView::StateKey(int line) const {
    const Line& shown = lines_[Index(line)];
    const QChar state(u'a' + palette().currentColorGroup() * 2 + int{shown.marked});
    return state + shown.text;
}

void RegisterLinesView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(font());
    for (int line = 0; line < Count(); ++line)
        if (event->region().intersects(LineRect(line))) PaintLine(painter, line, event->region());
}

// The first time a state shows it is painted in place; the second time into
// a kept picture, which every later time is copied.
void RegisterLinesView::PaintLine(QPainter& painter, int line, const QRegion& region) {
    const qreal ratio = devicePixelRatioF();
    if (ratio != keptRatio_) {
        kept_.clear();
        keptRatio_ = ratio;
    }
    const QString key = StateKey(line);
    auto kept = kept_.constFind(key);
    if (kept == kept_.constEnd() && seen_.contains(key)) {
        if (kept_.size() >= kKeptStates) kept_.clear();
        QPixmap picture(lineSize_ * ratio);
        picture.setDevicePixelRatio(ratio);
        QPainter into(&picture);
        into.setFont(font());
        PaintText(into, QRect(QPoint(), lineSize_), line, QRegion(QRect(QPoint(), lineSize_)));
        kept = kept_.insert(key, picture);
    }
    if (kept != kept_.constEnd()) {
        painter.drawPixmap(LineRect(line).topLeft(), *kept);
        return;
    }
    if (seen_.size() >= kKeptStates * 4) seen_.clear();
    seen_.insert(key);
    PaintText(painter, LineRect(line), line, region & LineRect(line));
}

// The parts of the line at place as a label paints its text: on its ground,
// at the left, in the middle. In a font of one advance, only the characters
// that reach into the parts are drawn, each where it stands in the whole
// line, without laying the line out: most of the cost of a line is its
// glyphs.
void RegisterLinesView::PaintText(QPainter& painter, const QRect& place, int line,
                                  const QRegion& parts) const {
    const QPalette colours = LineColours(line);
    for (const QRect& part : parts) painter.fillRect(part, colours.brush(QPalette::Window));
    const QString& text = lines_[Index(line)].text;
    if (!isEnabled() || !glyphs_.Cover(text)) {
        style()->drawItemText(&painter, place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                              colours, isEnabled(), text, QPalette::WindowText);
        return;
    }
    painter.setPen(QPen(colours.brush(QPalette::WindowText), painter.pen().widthF()));
    glyphs_.DrawReaching(painter, place, text, parts, kOverhang);
}

void RegisterLinesView::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange) {
        kept_.clear();
        seen_.clear();
    }
    if (type == QEvent::FontChange) FitLines(characters_);
    QWidget::changeEvent(event);
}

}  // namespace vorn
