#pragma once

#include <string>
#include <string_view>

namespace vorn {

// text with its control characters (tabs aside) turned into blanks, as the
// test file and the listing quote source text.
std::string Printable(std::string_view text);

// A source line as a test file's comment quotes it: without its blanks
// around, printable, and cut after a few hundred bytes (at a character).
std::string StatementText(std::string_view line);

}  // namespace vorn
