#pragma once

#include <QMargins>
#include <QString>

class QWidget;

namespace vorn {

// The width a window needs for its whole caption in the desktop's title bar:
// the caption in the title font, and room for the window's icon and its
// title bar buttons.
int CaptionWidth(const QString& caption);

// The frame that the desktop puts around the window: its own once it has
// been shown, else that of another window of the program that is shown (the
// desktop frames them alike), else none.
QMargins FrameMargins(const QWidget& window);

// Places the window, frame included, in the middle of its screen's desktop.
// The same place every time, the first showing included.
void CentreOnDesktop(QWidget& window);

// Places `window` a step below and to the right of `previous`, so that both
// stay visible; back at the desktop's top left when the step would take it
// off the screen.
void CascadeBelow(QWidget& window, const QWidget& previous);

// Places the shown `window` clear of `other`, so that it covers none of its
// controls: below it, else above, to its right or to its left, whichever
// first fits on the screen; where none does, it stays where it is.
void PlaceClearOf(QWidget& window, const QWidget& other);

}  // namespace vorn
