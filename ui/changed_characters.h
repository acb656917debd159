#pragma once

class QLabel;

namespace vorn {

// Paints a one-line label in a monospaced font over its last painting in the
// same look (size, font, colours, ground, enabled, active): of a new text only
// the characters that differ from the text of that painting are drawn anew,
// with a character's room on either side for glyphs that reach beyond their
// own. A number that changes in a long line of numbers (a register's value in
// three bases) then costs a few glyphs instead of the whole line. The label
// lays out and draws as it always does, within what is drawn anew; a label
// in a proportional font, in rich text, or on a ground that is no plain
// colour paints itself.
void RepaintChangedCharacters(QLabel& label);

}  // namespace vorn
