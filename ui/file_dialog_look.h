#pragma once

class QFileDialog;

namespace vorn {

// Shows the file dialog's sizes and types in Russian ("3,54 кБ", "Папка"),
// where the toolkit's own texts stay English, and sizes it and its columns so
// that every column's header and texts can be read.
void UseRussianFileTexts(QFileDialog& dialog);

}  // namespace vorn
