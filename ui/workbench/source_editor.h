#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <optional>
#include <set>
#include <vector>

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
// shown on hover.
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
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintTextBands(const QRegion& region);
    void KeepShapesOfLinesInView();
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);
    QRect LineBox(int line) const;
    int LinesInView() const;
    bool InView(int line) const;
    void UpdateMarginLine(int line);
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
};

}  // namespace vorn
