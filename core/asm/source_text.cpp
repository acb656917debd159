/*
 * Prepares source text for the assembler and for quoting in messages and test files. SourceBody
 * trims what surrounds the program, while Printable, MessageText and StatementText make copies fit
 * to show.
 */
#include "core/asm/source_text.h"

#include "core/loader/utf8.h"

namespace vorn {
namespace {

constexpr std::size_t kLongestQuotedLine = 200;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string printable(text);
    for (char& c : printable) {
        // Compared unsigned, so the bytes of UTF-8 letters, all 0x80 or above, are not mistaken
        // for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) c = ' ';
    }
    return printable;
}

std::string MessageText(std::string_view text) {
    std::string message;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t from = pos;
        const char32_t c = NextCharacter(text, pos);
        if (c == kNotUtf8) {
            message += '?';
            // Moves past the one bad byte, so that reading resumes at the next.
            ++pos;
        } else if (c < 0x20 || c == 0x7F) {
            message += ' ';
        } else {
            message.append(text.substr(from, pos - from));
        }
    }
    return message;
}

std::string_view TrimmedLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

// Trailing blanks go before the length is measured, so they alone never cause a cut.
std::string StatementText(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (line.size() <= kLongestQuotedLine) return Printable(line);
    return Printable(CutAtCharacter(line, kLongestQuotedLine)) + "…";
}

std::string_view SourceBody(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    constexpr char kEndOfFile = '\x1A';  // Ctrl-Z
    // Removed first, so that a Ctrl-Z right behind the mark still counts as the start of a line.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (text.starts_with(kEndOfFile)) return {};
    // Keeps the LF before the Ctrl-Z, so the last line stays ended. A Ctrl-Z inside a line ends
    // nothing unless it is the last byte.
    if (const std::size_t end = text.find("\n\x1A"); end != std::string_view::npos)
        text = text.substr(0, end + 1);
    if (text.ends_with(kEndOfFile)) text.remove_suffix(1);
    return text;
}

bool HasLoneCr(std::string_view text) {
    for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
        if (cr + 1 < text.size() && text[cr + 1] != '\n') return true;
    return false;
}

}  // namespace vorn
