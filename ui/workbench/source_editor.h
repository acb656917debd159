#pragma once

#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>

#include <optional>
#include <set>
#include <vector>

#include "ui/monospaced_glyphs.h"
#include "ui/workbench/kept_lines.h"
#include "ui/workbench/source_line_looks.h"

class QPainter;
class QTextBlock;

namespace vorn {

// An error or a warning of the source, where it stands: 1-based line and
// column (in characters).
struct SourceMark {
    int line = 0;
    int column = 0;
    QString message;
    bool warning = false;
};

// The source editor: line numbers in a margin beside the text, with the
// breakpoints (a click in the margin asks to toggle one), the watched cells'
// lines, the marks of errors
// and warnings, and the line of the instruction at SAK; the current line
// shaded; every error and warning underlined with a wavy line, its message
// shown on hover. Lines that show again as they were shown before (SAK's
// shade moving to and fro in a loop) are painted on the screen from kept
// pictures of them.
class SourceEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);

    void SetMarks(std::vector<SourceMark> marks);
    const std::vector<SourceMark>& Marks() const { return marks_; }
    // The line (1-based) of the instruction at SAK, or none.
    void SetExecutionLine(std::optional<int> line);
    std::optional<int> ExecutionLine() const { return executionLine_; }
    // The shade of SAK's line under the palette in use.
    QColor ExecutionLineColour() const;
    void SetBreakpointLines(std::set<int> lines);
    const std::set<int>& BreakpointLines() const { return breakpointLines_; }
    // The lines (1-based) of cells whose writes stop a run.
    void SetWatchLines(std::set<int> lines);
    const std::set<int>& WatchLines() const { return watchLines_; }

    // Puts the cursor at a line and column (1-based) and shows it.
    void GoTo(int line, int column);
    int CursorLine() const;

    // Adds "; " before every line of the selection (or the cursor's line),
    // or takes a leading ";" off each line that has one.
    void CommentLines();
    void UncommentLines();

    void UseDarkColours(bool dark);
    // How many pictures of lines and of their margin are kept.
    qsizetype KeptPictures() const { return keptText_.Pictures() + keptMargin_.Pictures(); }

    // The margin: its width and its painting.
    int MarginWidth() const;
    void PaintMargin(QPaintEvent* event);
    // A line (1-based) clicked in the margin.
    void MarginClicked(int y);

signals:
    void breakpointLineClicked(int line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct ShownPicture {
        QRect box;
        QPixmap picture;
    };
    void PaintAfresh(const QRegion& region);
    void PaintTextBands(const QRegion& region);
    int ShadeRight() const;
    std::vector<ShownPicture> KeptPicturesIn(const QRegion& region);
    std::optional<TextLineLook> TextLook(const QTextBlock& block, const QRectF& box,
                                         const QList<QTextEdit::ExtraSelection>& extras) const;
    void KeepLinePicture(int line);
    MarginLineLook MarginLook(int line, int height, const std::set<int>& errorLines,
                              const std::set<int>& warningLines) const;
    void PaintKeptMarginLine(QPainter& painter, const MarginLineLook& look, int top);
    void PaintMarginLine(QPainter& painter, const MarginLineLook& look, int top) const;
    void PaintLineNumber(QPainter& painter, const QRect& box, int line) const;
    void KeepShapesOfLinesInView();
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);
    QRect LineBox(int line) const;
    QRectF InViewBox(const QTextBlock& block) const;
    int LinesInView() const;
    bool InView(int line) const;
    void UpdateLine(int line);
    void UpdateSelections();
    const SourceMark* MarkAt(const QPoint& position) const;
    template <typename Change>
    void ChangeLines(Change change);

    QWidget* margin_;
    std::vector<SourceMark> marks_;
    std::optional<int> executionLine_;
    std::set<int> breakpointLines_;
    std::set<int> watchLines_;
    bool dark_ = false;
    bool draggedOver_ = false;  // a drop's cursor shows
    KeptLines<TextLineLook> keptText_;
    KeptLines<MarginLineLook> keptMargin_;
    MonospacedGlyphs numberGlyphs_;  // of the editor's font, for the line numbers
};

}  // namespace vorn
