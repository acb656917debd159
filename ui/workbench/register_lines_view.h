#pragma once

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QWidget>

#include <vector>

#include "ui/monospaced_glyphs.h"

class QPainter;

namespace vorn {

// Lines of fixed text in one column, each of one size, a line on the change
// mark when the last command changed it: the register lines of the workbench.
// One widget for them all, so that a command that changes three lines
// repaints them in one paint, and only those; a line painted in a state it
// showed before (its text and mark) is copied from a kept picture. To
// assistive technology each line is a static text of its own, as a label.
class RegisterLinesView : public QWidget {
    Q_OBJECT
public:
    // count lines in font, each wide enough for characters of its digits.
    RegisterLinesView(int count, int characters, const QFont& font, QWidget* parent = nullptr);

    // Shows text on the line; repaints it only where text or mark differ.
    void ShowLine(int line, const QString& text, bool marked);

    int Count() const { return static_cast<int>(lines_.size()); }
    QString LineText(int line) const { return lines_[Index(line)].text; }
    bool LineMarked(int line) const { return lines_[Index(line)].marked; }
    QRect LineRect(int line) const;
    // The colours a line shows: WindowText on Window.
    QPalette LineColours(int line) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        bool marked = false;
    };
    static std::size_t Index(int line) { return static_cast<std::size_t>(line); }
    QRegion ChangedPart(int line, const QString& was, const QString& text) const;
    void FitLines(int characters);
    QString StateKey(int line) const;
    void PaintLine(QPainter& painter, int line, const QRegion& region);
    void PaintText(QPainter& painter, const QRect& place, int line, const QRegion& parts) const;

    std::vector<Line> lines_;
    int characters_ = 0;
    QSize lineSize_;
    MonospacedGlyphs glyphs_;  // empty where the characters differ in advance
    qreal keptRatio_ = 1;
    QHash<QString, QPixmap> kept_;  // by StateKey: the states shown again
    QSet<QString> seen_;            // the states shown once
};

}  // namespace vorn
