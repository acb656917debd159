/*
 * Makes names and messages fit for tab-separated lines, logs and JSON, and splits lists of file
 * names. EscapedName, FieldText and AppendJsonString share Walk, which sorts the text into
 * characters that pass and bytes that need care; the second callback of each decides what such a
 * byte becomes. OnOneLine does without Walk, as it changes line breaks only. The Append functions
 * add to the caller's string and keep what it already holds.
 */
#include "core/text/name_text.h"

#include <algorithm>

#include "core/loader/utf8.h"

namespace vorn {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

void AppendHexByte(std::string& out, char c) {
    // char may be signed: without the cast a byte such as 0xE9 could give a negative index instead
    // of "e9".
    const auto byte = static_cast<unsigned char>(c);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The short escape of a byte, shared by both forms: 0 for none.
char ShortEscape(char c) {
    switch (c) {
        case '\\':
            return '\\';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        default:
            return 0;
    }
}

// Calls pass(from, to) for each run of well-formed characters that need no
// escape and odd(byte, wellFormed) for each other byte, in order.
template <class Pass, class Odd>
void Walk(std::string_view text, Pass pass, Odd odd) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t from = pos;
        const char c = text[pos];
        // A quote is reported here because JSON must escape it; the other two forms write it back
        // as it is.
        if (IsControl(c) || c == '\\' || c == '"') {
            odd(c, true);
            ++pos;
        } else if (NextCharacter(text, pos) == kNotUtf8) {
            odd(c, false);
            ++pos;
        } else {
            pass(text.substr(from, pos - from));
        }
    }
}

}  // namespace

std::string EscapedName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    Walk(
        name, [&](std::string_view run) { out += run; },
        [&](char c, bool wellFormed) {
            if (c == '"' && wellFormed) {
                out += c;
            } else if (const char e = wellFormed ? ShortEscape(c) : 0) {
                // Escaping the backslash itself keeps the text reversible: a real TAB gives "\t",
                // while a backslash followed by t gives "\\t".
                out += '\\';
                out += e;
            } else {
                out += "\\x";
                AppendHexByte(out, c);
            }
        });
    return out;
}

std::string FieldText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Walk(
        text, [&](std::string_view run) { out += run; },
        [&](char c, bool wellFormed) {
            // A backslash passes here, so unlike EscapedName the result cannot be read back: a
            // written "\x01" and the control byte 1 look the same.
            if (!IsControl(c) && wellFormed) {
                out += c;
            } else if (wellFormed && ShortEscape(c) != 0) {
                out += ' ';
            } else {
                out += "\\x";
                AppendHexByte(out, c);
            }
        });
    return out;
}

std::string OnOneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            line += '\\';
            line += ShortEscape(c);
        } else {
            line += c;
        }
    }
    return line;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    Walk(
        text, [&](std::string_view run) { out += run; },
        [&](char c, bool wellFormed) {
            if (!wellFormed) {
                // One U+FFFD for each bad byte, so different names can give the same JSON string;
                // the file_bytes member of AppendJsonFileName tells them apart.
                out += "\xEF\xBF\xBD";
            } else if (const char e = c == '"' ? '"' : ShortEscape(c)) {
                out += '\\';
                out += e;
            } else {
                out += "\\u00";
                AppendHexByte(out, c);
            }
        });
    out += '"';
}

void AppendJsonFileName(std::string& out, std::string_view name) {
    out += "\"file\":";
    AppendJsonString(out, name);
    if (IsValidUtf8(name)) return;
    out += ",\"file_bytes\":\"";
    for (const char c : name) AppendHexByte(out, c);
    out += '"';
}

std::vector<std::string> NamesOfList(std::string_view list) {
    // One NUL anywhere decides for the whole list; line feeds and carriage returns then stay in
    // the names.
    const bool nulSeparated = list.find('\0') != std::string_view::npos;
    const char separator = nulSeparated ? '\0' : '\n';
    std::vector<std::string> names;
    while (!list.empty()) {
        // Without a further separator find gives npos, so the last name reaches to the end; the
        // second min keeps the removal within the list.
        const std::size_t end = std::min(list.find(separator), list.size());
        std::string_view name = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (!nulSeparated && name.ends_with('\r')) name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
    }
    return names;
}

}  // namespace vorn
