#pragma once

#include <QFont>
#include <Qt>

class QWidget;

namespace vorn {

// Title bar of a fixed-size form: system menu, minimise and close, no maximise.
inline constexpr Qt::WindowFlags kFixedFormTitleBar =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The forms name the fonts of their design ("MS Sans Serif", "Courier New").
// Where a named family is missing, these add fallbacks of close metrics, so
// that the texts still fit the fixed sizes of the forms.

// Adds sans-serif fallbacks to the widget's own font (the form's default font).
void AddSansSerifFallbacks(QWidget& widget);

// The widget's own font with monospaced fallbacks.
QFont WithMonospaceFallbacks(QFont font);

// Narrows a monospaced font, if need be, so that a line of `characters`
// characters fits `width` pixels.
QFont FitMonospaceWidth(QFont font, int characters, int width);

}  // namespace vorn
