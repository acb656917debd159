#pragma once

class QWidget;

namespace vorn {

// Names each scroll bar of a named scroll area in `window` after the area,
// "Прокрутка по вертикали: Исходный текст программы", for a screen reader;
// the toolkit leaves scroll bars without names. Call it once the areas have
// their names.
void NameScrollBars(QWidget& window);

}  // namespace vorn
