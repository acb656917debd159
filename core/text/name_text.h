#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A file name as a line of tab-separated text holds it: well-formed UTF-8
// passes unchanged, except a backslash, which becomes "\\", TAB "\t", line
// feed "\n", carriage return "\r", and every other control byte (below 0x20,
// and 0x7F) and every byte that starts no well-formed character "\xHH" (two
// lower-case hexadecimal digits). Any name then stays on its line and in its
// field, and reads back to the very bytes.
std::string EscapedName(std::string_view name);

// A text (a message, a case's name) as a field of a line of tab-separated
// text: well-formed UTF-8 passes unchanged, a TAB, line feed or carriage
// return becomes a blank, and every other control byte and every byte that
// starts no well-formed character "\xHH", as EscapedName writes them. The
// field then stays on its line, in its place, and reads as UTF-8.
std::string FieldText(std::string_view text);

// A message on one line of a log: each line feed becomes "\n" and each
// carriage return "\r", the rest unchanged.
std::string OnOneLine(std::string_view text);

// Appends text as a JSON string: well-formed UTF-8 passes, '"' and '\' get
// a backslash, line feed, TAB and carriage return become \n, \t and \r, other
// control bytes \u00XX, and each byte that starts no well-formed character
// U+FFFD, so that the result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

// Appends the members that name a file in a JSON object, with no comma
// after them: "file":NAME, and, only when the name is not well-formed UTF-8
// (so that NAME has U+FFFD for some of its bytes), "file_bytes":HEX, its
// bytes as lower-case hexadecimal digits, two a byte.
void AppendJsonFileName(std::string& out, std::string_view name);

// The names of a list of files: separated by NUL bytes when the list holds
// one (as find -print0 writes them), otherwise one a line, a CR before the
// line feed dropped; empty names are skipped.
std::vector<std::string> NamesOfList(std::string_view list);

}  // namespace vorn
