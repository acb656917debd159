#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

enum class TokenKind {
    kEnd,        // the end of the line or a comment
    kName,       // a letter or "_", then letters, digits, "_" and "."
    kDirective,  // "." and a name
    kNumber,     // a digit, then letters and digits: the number's text
    kPunct,      // one of : , ( ) [ ] + -
    kBad,        // a character that the language does not know (a byte, if not UTF-8)
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string_view text;
    std::size_t offset = 0;  // byte offset in the line

    bool Is(char punct) const { return kind == TokenKind::kPunct && text.size() == 1 && text[0] == punct; }
};

// Cuts one source line into tokens, one at a time; a ";" ends the line. A
// plain value: copies of it read on from where they stand.
class LineLexer {
public:
    explicit LineLexer(std::string_view line) : line_(line) {}

    Token Next();
    Token Peek() const;
    std::string_view Line() const { return line_; }
    std::size_t Position() const { return position_; }  // just after the last token taken

private:
    // The token from position on; position moves behind it.
    Token Scan(std::size_t& position) const;

    std::string_view line_;
    std::size_t position_ = 0;
    mutable std::optional<Token> peeked_;  // the next token, once looked at
    mutable std::size_t peekedEnd_ = 0;
};

// The value of a number's text: decimal, or with 0x, 0o or 0b hexadecimal,
// octal or binary. Empty when its digits do not fit its base; values above
// kLargestNumber all read as kLargestNumber + 1.
inline constexpr std::int64_t kLargestNumber = 0xFFFFFFFF;
std::optional<std::int64_t> NumberValue(std::string_view text);

// Whether two names are the same, letters compared without regard to case.
bool SameName(std::string_view a, std::string_view b);

// Where an offset of a line stands for a reader: the 1-based column in
// characters (UTF-8 continuation bytes do not count).
std::size_t ColumnOf(std::string_view line, std::size_t offset);

}  // namespace vorn
