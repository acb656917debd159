/*
 * Splits a source line into tokens and gives the helpers that read numbers, compare names and
 * count columns. Next and Peek share Scan: Peek stores the token and where it ends, and Next then
 * takes both without scanning again. Token texts are views into the line, which must outlive them.
 */
#include "core/asm/source_lexer.h"

#include "core/loader/utf8.h"

namespace vorn {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '.';
}
bool IsPunct(char c) {
    return c == ':' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '+' || c == '-';
}
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 99 is above every base, so "_" or "." in a number makes NumberValue reject it.
int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    const char u = Upper(c);
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    return 99;
}

}  // namespace

Token LineLexer::Next() {
    if (peeked_) {
        const Token token = *peeked_;
        peeked_.reset();
        position_ = peekedEnd_;
        return token;
    }
    return Scan(position_);
}

Token LineLexer::Peek() const {
    if (!peeked_) {
        // Scan moves only this copy, so Position() stays behind the last token taken.
        peekedEnd_ = position_;
        peeked_ = Scan(peekedEnd_);
    }
    return *peeked_;
}

// The parameter hides the member of the same name; the caller chooses which position moves.
Token LineLexer::Scan(std::size_t& position_) const {
    while (position_ < line_.size() && IsBlank(line_[position_])) ++position_;
    const std::size_t start = position_;
    if (position_ >= line_.size() || line_[position_] == ';') {
        position_ = line_.size();
        return {TokenKind::kEnd, {}, start};
    }
    const char c = line_[position_++];
    TokenKind kind = TokenKind::kBad;
    if (IsLetter(c) || IsDigit(c) || (c == '.' && position_ < line_.size() && IsLetter(line_[position_]))) {
        // A number takes all name characters, so "12AB" stays one token for NumberValue to refuse
        // instead of falling into a number and a name.
        kind = IsDigit(c) ? TokenKind::kNumber : c == '.' ? TokenKind::kDirective : TokenKind::kName;
        while (position_ < line_.size() && IsNameChar(line_[position_])) ++position_;
    } else if (IsPunct(c)) {
        kind = TokenKind::kPunct;
    } else {
        // Takes the rest of a UTF-8 character, at most 4 bytes in all, so that an unknown letter
        // gives one bad token and not one per byte.
        while (position_ < line_.size() && IsContinuation(line_[position_]) && position_ - start < 4)
            ++position_;
    }
    return {kind, line_.substr(start, position_ - start), start};
}

std::optional<std::int64_t> NumberValue(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for a prefix; it is read as decimal and refused at the "x".
    if (text.size() > 2 && text[0] == '0') {
        const char prefix = Upper(text[1]);
        base = prefix == 'X' ? 16 : prefix == 'O' ? 8 : prefix == 'B' ? 2 : 10;
        if (base != 10) text.remove_prefix(2);
    }
    std::int64_t value = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        // Held one above the limit, the value cannot overflow 64 bits however many digits follow,
        // and the later digits are still checked.
        if (value > kLargestNumber) value = kLargestNumber + 1;
    }
    return value;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

std::size_t ColumnOf(std::string_view line, std::size_t offset) {
    std::size_t column = 1;
    // With a two-byte letter first, offset 2 is column 2.
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if (!IsContinuation(line[i])) ++column;
    return column;
}

}  // namespace vorn
