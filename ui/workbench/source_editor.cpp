#include "ui/workbench/source_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QBackingStore>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <vector>

#include "core/asm/source_messages.h"
#include "core/text/accessible_text.h"
#include "ui/core_text.h"

namespace vorn {
namespace {

constexpr int kMarkWidth = 14;  // breakpoints, SAK and the marks of messages

class Margin : public QWidget {
public:
    explicit Margin(SourceEditor* editor) : QWidget(editor), editor_(editor) {
        setAccessibleName(CoreText(kSourceMarginName));
        setCursor(Qt::PointingHandCursor);
        // It fills what it paints: nothing beneath it repaints, and a scroll
        // moves its pixels and paints only the lines that come into view.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override { return {editor_->MarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->PaintMargin(event); }
    void mousePressEvent(QMouseEvent* event) override {
        editor_->MarginClicked(event->position().toPoint().y());
    }

private:
    SourceEditor* editor_;
};

struct EditorColours {
    QColor currentLine, executionLine, error, warning, breakpoint, marginText, marginBack;
};

EditorColours ColoursFor(bool dark) {
    if (dark)
        return {QColor(0x2E, 0x33, 0x3D), QColor(0x3D, 0x32, 0x10), QColor(0xFF, 0x5C, 0x5C),
                QColor(0xFF, 0xB3, 0x40), QColor(0xE0, 0x40, 0x40), QColor(0x90, 0x96, 0xA0),
                QColor(0x24, 0x27, 0x2E)};
    return {QColor(0xEE, 0xF3, 0xFB), QColor(0xFF, 0xE8, 0x8C), QColor(0xD0, 0x10, 0x10),
            QColor(0xC8, 0x78, 0x00), QColor(0xC8, 0x20, 0x20), QColor(0x80, 0x80, 0x80),
            QColor(0xF2, 0xF2, 0xF2)};
}

// The characters of a token from column on: to the next blank, at least one.
int MarkLength(const QString& text, int start) {
    int end = start;
    while (end < text.size() && !text.at(end).isSpace()) ++end;
    return std::max(1, end - start);
}

// The region's rectangles joined where they share rows: the bands of lines
// to repaint, top to bottom.
std::vector<QRect> Bands(const QRegion& region) {
    std::vector<QRect> rects(region.begin(), region.end());
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    std::vector<QRect> bands;
    for (const QRect& rect : rects) {
        if (!bands.empty() && rect.top() <= bands.back().bottom() + 1)
            bands.back() |= rect;
        else
            bands.push_back(rect);
    }
    return bands;
}

// The marks of a line in the margin.
enum MarginMark { kBreakpointMark = 1, kWatchMark = 2, kErrorMark = 4, kWarningMark = 8, kSakMark = 16 };

// Whether a painter paints onto the screen, into the window's own store of
// pixels: kept pictures show there only, and a painting into a picture (a
// grab, or a line painted into the store) paints afresh.
bool OntoScreen(const QPainter& painter, const QWidget& widget) {
    QBackingStore* screen = widget.backingStore();
    return screen != nullptr && painter.paintEngine() != nullptr &&
           painter.paintEngine()->paintDevice() == screen->paintDevice();
}

bool Whole(qreal value) {
    return value == qFloor(value);
}

}  // namespace

SourceEditor::SourceEditor(QWidget* parent) : QPlainTextEdit(parent), margin_(new Margin(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    setFont(font);
    numberGlyphs_ = MonospacedGlyphs(this->font());
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SourceEditor::UpdateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &SourceEditor::UpdateMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SourceEditor::UpdateSelections);
    UpdateMarginWidth();
    UpdateSelections();
}

void SourceEditor::SetMarks(std::vector<SourceMark> marks) {
    marks_ = std::move(marks);
    UpdateSelections();
    margin_->update();
}

// SAK's line is shaded by the editor's own painting, not by an extra
// selection: a new set of selections makes the text control measure and
// repaint every one of them, and draws the shaded lines' text twice, through
// a clip path. Only the two lines repaint, those of them in view once the
// editor has scrolled to the new one.
void SourceEditor::SetExecutionLine(std::optional<int> line) {
    if (line == executionLine_) return;
    const std::optional<int> old = executionLine_;
    executionLine_ = line;
    const int cursorLine = CursorLine();
    if (old == cursorLine || line == cursorLine) UpdateSelections();
    if (line) {
        // Without wrapping the scroll bar counts lines: a line out of view
        // comes to the middle without moving the cursor.
        QScrollBar* bar = verticalScrollBar();
        const int visible = LinesInView();
        if (*line - 1 < bar->value() || *line > bar->value() + visible)
            bar->setValue(*line - 1 - visible / 2);
    }
    for (const std::optional<int>& changed : {old, line}) {
        if (!changed || !InView(*changed)) continue;
        KeepLinePicture(*changed);
        UpdateLine(*changed);
    }
}

// The whole lines the viewport shows.
int SourceEditor::LinesInView() const {
    return std::max(1, viewport()->height() / std::max(1, fontMetrics().height()));
}

// Whether a line (1-based) may show in the viewport, the partly shown one at
// its foot included: a line out of view needs no repaint, nor the layout of
// every line between it and the view to find where it lies.
bool SourceEditor::InView(int line) const {
    const int first = verticalScrollBar()->value() + 1;
    return line >= first && line <= first + LinesInView();
}

QColor SourceEditor::ExecutionLineColour() const {
    return ColoursFor(dark_).executionLine;
}

void SourceEditor::SetBreakpointLines(std::set<int> lines) {
    if (lines == breakpointLines_) return;
    breakpointLines_ = std::move(lines);
    margin_->update();
}

void SourceEditor::SetWatchLines(std::set<int> lines) {
    if (lines == watchLines_) return;
    watchLines_ = std::move(lines);
    margin_->update();
}

// A line (1-based) in the viewport's coordinates, the whole width of the
// viewport and the whole pixels it touches, no more: the lines above and
// below it need no repaint. Empty when it is not in the document.
QRect SourceEditor::LineBox(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid() || !block.isVisible()) return {};
    const QRectF box = InViewBox(block);
    const int top = qFloor(box.top());
    return {0, top, viewport()->width(), qCeil(box.bottom()) - top};
}

// Repaints a line (1-based) and the margin beside it.
void SourceEditor::UpdateLine(int line) {
    const QRect box = LineBox(line);
    if (box.isEmpty()) return;
    viewport()->update(box);
    margin_->update(0, box.top(), margin_->width(), box.height());
}

// Lines with kept pictures of how they look now are copied from them, after
// the rest is painted: the text control paints whole lines, and so may paint
// over them.
void SourceEditor::paintEvent(QPaintEvent* event) {
    KeepShapesOfLinesInView();
    const std::vector<ShownPicture> kept = KeptPicturesIn(event->region());
    QRegion rest = event->region();
    for (const ShownPicture& shown : kept) rest -= shown.box;
    if (!rest.isEmpty()) PaintAfresh(rest);
    if (kept.empty()) return;
    QPainter painter(viewport());
    for (const ShownPicture& shown : kept) painter.drawPixmap(shown.box.topLeft(), shown.picture);
}

// SAK's line lies beneath the text as a selection of the whole width would:
// from the line's start to the right margin that the editor keeps clean and
// down to the block's foot, filled as the text layout fills a selection.
void SourceEditor::PaintAfresh(const QRegion& region) {
    const QTextBlock block =
        executionLine_ ? document()->findBlockByNumber(*executionLine_ - 1) : QTextBlock();
    if (block.isValid() && block.isVisible() && block.layout()->lineCount() > 0) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        const int right = ShadeRight();
        QRectF band = block.layout()->lineAt(0).rect().translated(box.topLeft());
        band.setRight(right + 1);
        band.setBottom(box.bottom());
        QRect clip = region.boundingRect();
        clip.setRight(std::min(clip.right(), right));
        QPainterPath shade;
        shade.addRect(band);
        QPainter painter(viewport());
        painter.setClipRegion(region.intersected(clip));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColoursFor(dark_).executionLine);
        painter.drawPath(shade);
    }
    PaintTextBands(region);
}

int SourceEditor::ShadeRight() const {
    const qreal widest = document()->documentLayout()->documentSize().width();
    return qFloor(contentOffset().x() + std::max<qreal>(viewport()->width(), widest) -
                  document()->documentMargin() + cursorWidth());
}

// The lines in the region whose kept pictures show how they look now.
std::vector<SourceEditor::ShownPicture> SourceEditor::KeptPicturesIn(const QRegion& region) {
    std::vector<ShownPicture> kept;
    if (keptText_.Pictures() == 0) return kept;
    const QRect bounds = region.boundingRect();
    const QList<QTextEdit::ExtraSelection> extras = extraSelections();
    QTextBlock block = firstVisibleBlock();
    const QRectF first = blockBoundingGeometry(block).translated(contentOffset());
    qreal top = first.top();
    for (; block.isValid() && top <= bounds.bottom(); block = block.next()) {
        const QRectF box(first.left(), top, first.width(), blockBoundingRect(block).height());
        top = box.bottom();
        if (box.bottom() < bounds.top() || !keptText_.MayHavePicture(block.blockNumber() + 1)) continue;
        const std::optional<TextLineLook> look = TextLook(block, box, extras);
        const QPixmap* picture = look ? keptText_.Picture(*look) : nullptr;
        if (picture == nullptr) continue;
        const QRect shown(QPoint(0, qFloor(box.top())), look->size);
        if (region.intersects(shown)) kept.push_back({shown, *picture});
    }
    if (!kept.empty() && !OntoScreen(QPainter(viewport()), *viewport())) kept.clear();
    return kept;
}

// How a line looks as far as its pixels go, or none when it is not to be
// kept: laid out in more lines than one or not at whole pixels, the cursor
// or the selection on it, a drop's cursor over the editor.
std::optional<TextLineLook> SourceEditor::TextLook(const QTextBlock& block, const QRectF& box,
                                                   const QList<QTextEdit::ExtraSelection>& extras) const {
    const QTextLayout* layout = block.layout();
    if (!block.isVisible() || layout->lineCount() != 1 || draggedOver_ || document()->isEmpty())
        return std::nullopt;
    if (!Whole(box.top()) || !Whole(box.height())) return std::nullopt;
    const QTextCursor cursor = textCursor();
    const int start = block.position();
    const int length = block.length();
    const bool cursorShows = hasFocus() || window()->focusWidget() == this;
    if (cursorShows && block.contains(cursor.position())) return std::nullopt;
    if (cursor.hasSelection() && cursor.selectionStart() < start + length && cursor.selectionEnd() > start)
        return std::nullopt;
    TextLineLook look;
    look.line = block.blockNumber() + 1;
    look.text = block.text();
    look.colouring = layout->formats();
    // The parts of the extra selections over the line, as the text control
    // picks them.
    for (const QTextEdit::ExtraSelection& extra : extras) {
        const int from = extra.cursor.selectionStart() - start;
        const int to = extra.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            look.selections.append({from, to - from, extra.format});
        } else if (!extra.cursor.hasSelection() &&
                   extra.format.hasProperty(QTextFormat::FullWidthSelection) &&
                   block.contains(extra.cursor.position())) {
            look.selections.append({0, -1, extra.format});
        }
    }
    look.executing = executionLine_ == look.line;
    look.dark = dark_;
    look.size = QSize(viewport()->width(), int(box.height()));
    look.left = box.left();
    look.textWidth = layout->lineAt(0).naturalTextWidth();
    look.shadeRight = ShadeRight();
    look.palette = palette().cacheKey();
    look.viewportPalette = viewport()->palette().cacheKey();
    look.groups =
        palette().currentColorGroup() * QPalette::NColorGroups + viewport()->palette().currentColorGroup();
    look.ratio = viewport()->devicePixelRatioF();
    return look;
}

// A line about to be shown again in a look it has shown in twice before is
// painted into the store first, and from there on the screen.
void SourceEditor::KeepLinePicture(int line) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid() || !viewport()->isVisible()) return;
    const QRectF box = InViewBox(block);
    const std::optional<TextLineLook> look = TextLook(block, box, extraSelections());
    if (!look || keptText_.Picture(*look) != nullptr || !keptText_.ComesBack(*look)) return;
    QPixmap picture(look->size * look->ratio);
    picture.setDevicePixelRatio(look->ratio);
    viewport()->render(&picture, QPoint(), QRegion(QRect(QPoint(0, qFloor(box.top())), look->size)),
                       QWidget::DrawWindowBackground);
    keptText_.Keep(*look, picture);
}

// The text control paints every line within the bounding rectangle of what
// is to repaint: SAK's old and new lines far apart would paint every line
// between them. Each band of lines is painted by itself instead.
void SourceEditor::PaintTextBands(const QRegion& region) {
    for (const QRect& band : Bands(region)) {
        QPaintEvent part(band);
        QPlainTextEdit::paintEvent(&part);
    }
}

// The place of a line in view in the viewport's coordinates; the line keeps
// the shapes of its glyphs.
QRectF SourceEditor::InViewBox(const QTextBlock& block) const {
    block.layout()->setCacheEnabled(true);
    return blockBoundingGeometry(block).translated(contentOffset());
}

// A line's layout keeps the shapes of its glyphs from its layout to its next
// change, instead of shaping its text again at every paint: a line painted
// again costs its drawing only. Set before the line is laid out in view.
void SourceEditor::KeepShapesOfLinesInView() {
    const qreal bottom = viewport()->height();
    qreal top = contentOffset().y();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && top <= bottom; block = block.next()) {
        block.layout()->setCacheEnabled(true);
        if (block.isVisible()) top += blockBoundingRect(block).height();
    }
}

void SourceEditor::GoTo(int line, int column) {
    const QTextBlock block = document()->findBlockByNumber(std::max(line, 1) - 1);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::clamp(column - 1, 0, std::max(0, block.length() - 1)));
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

int SourceEditor::CursorLine() const {
    return textCursor().blockNumber() + 1;
}

template <typename Change>
void SourceEditor::ChangeLines(Change change) {
    QTextCursor cursor = textCursor();
    const int first = document()->findBlock(cursor.selectionStart()).blockNumber();
    int last = document()->findBlock(cursor.selectionEnd()).blockNumber();
    // A selection that ends at the start of a line leaves that line alone.
    if (last > first && document()->findBlock(cursor.selectionEnd()).position() == cursor.selectionEnd())
        --last;
    cursor.beginEditBlock();
    for (int number = first; number <= last; ++number) {
        const QTextBlock block = document()->findBlockByNumber(number);
        QTextCursor line(block);
        change(line, block.text());
    }
    cursor.endEditBlock();
}

void SourceEditor::CommentLines() {
    ChangeLines([](QTextCursor& line, const QString&) { line.insertText(QStringLiteral("; ")); });
}

void SourceEditor::UncommentLines() {
    ChangeLines([](QTextCursor& line, const QString& text) {
        int at = 0;
        while (at < text.size() && (text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char('\t')))
            ++at;
        if (at >= text.size() || text.at(at) != QLatin1Char(';')) return;
        const int length = at + 1 < text.size() && text.at(at + 1) == QLatin1Char(' ') ? 2 : 1;
        line.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, at);
        line.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
        line.removeSelectedText();
    });
}

void SourceEditor::UseDarkColours(bool dark) {
    dark_ = dark;
    UpdateSelections();
    viewport()->update();
    margin_->update();
}

int SourceEditor::MarginWidth() const {
    int digits = 1;
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10) ++digits;
    return kMarkWidth + 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void SourceEditor::UpdateMarginWidth() {
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

void SourceEditor::UpdateMargin(const QRect& rect, int dy) {
    if (dy != 0)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void SourceEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    margin_->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

void SourceEditor::PaintMargin(QPaintEvent* event) {
    QPainter painter(margin_);
    painter.fillRect(event->rect(), ColoursFor(dark_).marginBack);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool ontoScreen = OntoScreen(painter, *margin_);
    std::set<int> errorLines, warningLines;
    for (const SourceMark& mark : marks_) (mark.warning ? warningLines : errorLines).insert(mark.line);
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int line = block.blockNumber() + 1;
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && event->region().intersects(QRect(0, top, margin_->width(), height))) {
            const MarginLineLook look = MarginLook(line, height, errorLines, warningLines);
            if (ontoScreen)
                PaintKeptMarginLine(painter, look, top);
            else
                PaintMarginLine(painter, look, top);
        }
        block = block.next();
        top += height;
    }
}

MarginLineLook SourceEditor::MarginLook(int line, int height, const std::set<int>& errorLines,
                                        const std::set<int>& warningLines) const {
    MarginLineLook look;
    look.line = line;
    if (breakpointLines_.count(line) != 0) look.marks |= kBreakpointMark;
    if (watchLines_.count(line) != 0) look.marks |= kWatchMark;
    if (errorLines.count(line) != 0) look.marks |= kErrorMark;
    if (warningLines.count(line) != 0) look.marks |= kWarningMark;
    if (executionLine_ == line) look.marks |= kSakMark;
    look.size = QSize(margin_->width(), height);
    look.lineHeight = fontMetrics().height();
    look.dark = dark_;
    look.ratio = margin_->devicePixelRatioF();
    return look;
}

// A line's margin in a look it has shown in twice before is painted into the
// store, and from there on copied from it.
void SourceEditor::PaintKeptMarginLine(QPainter& painter, const MarginLineLook& look, int top) {
    if (const QPixmap* picture = keptMargin_.Picture(look)) {
        painter.drawPixmap(0, top, *picture);
        return;
    }
    if (!keptMargin_.ComesBack(look)) {
        PaintMarginLine(painter, look, top);
        return;
    }
    QPixmap picture(look.size * look.ratio);
    picture.setDevicePixelRatio(look.ratio);
    picture.fill(ColoursFor(look.dark).marginBack);
    {
        QPainter into(&picture);
        into.setFont(painter.font());
        into.setLayoutDirection(painter.layoutDirection());
        into.setRenderHints(painter.renderHints());
        PaintMarginLine(into, look, 0);
    }
    keptMargin_.Keep(look, picture);
    painter.drawPixmap(0, top, picture);
}

void SourceEditor::PaintMarginLine(QPainter& painter, const MarginLineLook& look, int top) const {
    const EditorColours colours = ColoursFor(look.dark);
    const int lineHeight = look.lineHeight;
    const QRect markBox(3, top + (lineHeight - 10) / 2, 10, 10);
    if ((look.marks & kBreakpointMark) != 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.breakpoint);
        painter.drawEllipse(markBox);
    } else if ((look.marks & kWatchMark) != 0) {
        // A diamond, as the listings mark a watched cell.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.breakpoint);
        const QPoint c = markBox.center();
        painter.drawPolygon(QPolygon({QPoint(c.x(), markBox.top()), QPoint(markBox.right(), c.y()),
                                      QPoint(c.x(), markBox.bottom()), QPoint(markBox.left(), c.y())}));
    } else if ((look.marks & (kErrorMark | kWarningMark)) != 0) {
        painter.fillRect(QRect(1, top + 1, 3, lineHeight - 2),
                         (look.marks & kErrorMark) != 0 ? colours.error : colours.warning);
    }
    if ((look.marks & kSakMark) != 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.dark ? QColor(0xFF, 0xD0, 0x40) : QColor(0xE0, 0x9A, 0x00));
        const QPolygon arrow(
            {QPoint(5, markBox.top()), QPoint(13, markBox.center().y()), QPoint(5, markBox.bottom())});
        painter.drawPolygon(arrow);
    }
    painter.setPen(colours.marginText);
    PaintLineNumber(painter, QRect(kMarkWidth, top, look.size.width() - kMarkWidth - 4, lineHeight),
                    look.line);
}

// A line's number at the right of its box and in the middle, as a text drawn
// there would stand; without laying it out in the editor's own font, where
// every digit has one advance: a step that scrolls brings a dozen numbers
// into view.
void SourceEditor::PaintLineNumber(QPainter& painter, const QRect& box, int line) const {
    const QString number = QString::number(line);
    if (painter.font() == font() && painter.layoutDirection() == Qt::LeftToRight &&
        numberGlyphs_.Cover(number))
        numberGlyphs_.DrawRight(painter, box, number);
    else
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, number);
}

void SourceEditor::MarginClicked(int y) {
    const QTextBlock block = cursorForPosition(QPoint(0, y)).block();
    if (block.isValid()) emit breakpointLineClicked(block.blockNumber() + 1);
}

void SourceEditor::UpdateSelections() {
    const EditorColours colours = ColoursFor(dark_);
    QList<QTextEdit::ExtraSelection> selections;
    const auto wholeLine = [&](const QTextBlock& block, const QColor& colour) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(colour);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = QTextCursor(block);
        selections.append(selection);
    };
    // On SAK's line SAK's shade stands (paintEvent).
    if (executionLine_ != CursorLine()) wholeLine(textCursor().block(), colours.currentLine);
    for (const SourceMark& mark : marks_) {
        const QTextBlock block = document()->findBlockByNumber(mark.line - 1);
        if (!block.isValid()) continue;
        const int start = std::clamp(mark.column - 1, 0, std::max(0, block.length() - 1));
        QTextEdit::ExtraSelection selection;
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(mark.warning ? colours.warning : colours.error);
        selection.cursor = QTextCursor(block);
        selection.cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, start);
        selection.cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor,
                                      std::min(MarkLength(block.text(), start), block.length() - 1 - start));
        if (!selection.cursor.hasSelection()) {
            // A mark at the end of its line underlines the character before.
            selection.cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        }
        selections.append(selection);
    }
    setExtraSelections(selections);
}

const SourceMark* SourceEditor::MarkAt(const QPoint& position) const {
    const QTextCursor cursor = cursorForPosition(position);
    const int line = cursor.blockNumber() + 1;
    const int column = cursor.positionInBlock() + 1;
    const SourceMark* best = nullptr;
    for (const SourceMark& mark : marks_) {
        if (mark.line != line) continue;
        const int end = mark.column + MarkLength(cursor.block().text(), mark.column - 1);
        if (column >= mark.column && column <= end) return &mark;
        if (best == nullptr) best = &mark;
    }
    return best;
}

// The kept pictures are of the font and the style they were painted in.
void SourceEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange) {
        keptText_.Clear();
        keptMargin_.Clear();
    }
    if (event->type() == QEvent::FontChange) numberGlyphs_ = MonospacedGlyphs(font());
    QPlainTextEdit::changeEvent(event);
}

// While a drag is over the editor its cursor shows where the drop would go,
// and every line paints afresh.
void SourceEditor::dragEnterEvent(QDragEnterEvent* event) {
    draggedOver_ = true;
    QPlainTextEdit::dragEnterEvent(event);
}

void SourceEditor::dragLeaveEvent(QDragLeaveEvent* event) {
    draggedOver_ = false;
    QPlainTextEdit::dragLeaveEvent(event);
}

void SourceEditor::dropEvent(QDropEvent* event) {
    draggedOver_ = false;
    QPlainTextEdit::dropEvent(event);
}

bool SourceEditor::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint inViewport = viewport()->mapFromGlobal(help->globalPos());
        if (const SourceMark* mark = MarkAt(inViewport)) {
            QToolTip::showText(
                help->globalPos(),
                CoreText(SourceNoteTip(mark->message.toStdString(),
                                       mark->warning ? SourceNote::kWarning : SourceNote::kError)),
                this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QPlainTextEdit::event(event);
}

}  // namespace vorn
