#pragma once

#include <QFont>
#include <Qt>

class QMenuBar;
class QWidget;

namespace vorn {

// Title bar of a fixed-size form: system menu, minimise and close, no maximise.
inline constexpr Qt::WindowFlags kFixedFormTitleBar =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint;

// The forms name the fonts of their design ("MS Sans Serif", "Courier New",
// "Courier"). Where a design family is not installed, an installed family of
// close metrics stands in, so that the texts still fit the fixed sizes of the
// forms. Asking for an installed family also spares the font matching its
// slow search for fallbacks of a missing one.
QString InstalledFamily(const QString& design);

// Gives the widget's own font its installed family; call it right after
// setupUi, before anything measures a text.
void UseInstalledFamily(QWidget& widget);

// Narrows a monospaced font, if need be, so that a line of `characters`
// characters fits `width` pixels.
QFont FitMonospaceWidth(QFont font, int characters, int width);

// Sets the menu bar's items close together, so that all the top-level
// entries of a narrow fixed-size window stay on its bar.
void UseCompactItems(QMenuBar& menuBar);

}  // namespace vorn
