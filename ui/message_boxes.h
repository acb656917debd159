#pragma once

#include <QMessageBox>
#include <QString>

#include <string>
#include <string_view>

namespace vorn {

// A message built by the text layers, its lines joined by kMessageLineBreak,
// as a message box shows it: one line of the box for each line of the text.
// A text of more than 4096 characters is cut there and ends in an ellipsis.
QString BoxText(std::string_view text);

// Every box is at least as wide as its caption needs, and a text taller than
// the screen, or with a word wider than it, is shown in a scrolling area
// within the screen.

// Shows a message box that is modal for every window of the program and
// returns the button that closed it.
QMessageBox::StandardButton ShowModalBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                         std::string_view text, QMessageBox::StandardButtons buttons);

// Shows an information box that leaves the other windows usable; it deletes
// itself once closed. It stands a step below and to the right of the last
// box of the same caption that is still open.
QMessageBox* ShowModelessBox(QWidget* parent, const QString& caption, std::string_view text);

}  // namespace vorn
