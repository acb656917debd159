#pragma once

#include <string>
#include <string_view>

namespace vorn {

// text with its control characters (tabs aside) turned into blanks, as the
// test file and the listing quote source text.
std::string Printable(std::string_view text);

// text for a message, which is UTF-8: bytes that are not UTF-8 become "?",
// control characters blanks.
std::string MessageText(std::string_view text);

// Source text as a test file's comment quotes it: without its trailing
// blanks, printable, and cut after a few hundred bytes (at a character).
std::string StatementText(std::string_view text);

// text without its leading blanks.
std::string_view TrimmedLeft(std::string_view text);

// The part of a source file that the assembler reads, as the test file
// loader reads a file from other systems: without a UTF-8 byte order mark at
// its start, and ended by a Ctrl-Z at the start of a line or as its last byte.
std::string_view SourceBody(std::string_view text);

// Whether text holds a CR that neither a LF nor the end of text follows, as
// a file whose lines end in CR alone does.
bool HasLoneCr(std::string_view text);

}  // namespace vorn
