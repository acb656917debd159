#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorn {

// What the argument parsers of vorn, vorn-cli and vorn-asm share: the two
// outcomes beside a program's own request, the refusal that a parser raises
// for the first fault, the quoting of an argument in its message, decimal
// numbers, and reading the arguments left to right.

// --help was asked for.
struct HelpRequest {};

// What is wrong with the argument list, in one line for the user.
struct UsageError {
    std::string reason;
};

// Raised inside a parser for the first fault; ParseRefusable turns it into
// its UsageError.
struct ArgumentRefusal {
    std::string reason;
};

// An argument as a message quotes it: «text».
inline std::string QuotedArgument(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// Only the digits 0 to 9: no sign, no blank; leading zeros allowed.
inline bool IsDecimal(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a decimal text, or nothing when it is none or too large.
template <class T>
std::optional<T> DecimalValue(std::string_view s) {
    T value{};
    if (!IsDecimal(s)) return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The arguments, read left to right.
class ArgumentCursor {
public:
    explicit ArgumentCursor(std::span<const std::string_view> args) : args_(args) {}

    bool AtEnd() const { return pos_ == args_.size(); }
    std::string_view Peek() const { return args_[pos_]; }
    std::string_view Next() { return args_[pos_++]; }

    // The next argument; refused with missing when there is none.
    std::string_view Required(std::string_view missing) {
        if (AtEnd()) throw ArgumentRefusal{std::string(missing)};
        return Next();
    }

private:
    std::span<const std::string_view> args_;
    std::size_t pos_ = 0;
};

// The parser's result, or the UsageError of the refusal it raised.
template <class Result, class Parse>
Result ParseRefusable(Parse&& parse) {
    try {
        return parse();
    } catch (const ArgumentRefusal& refusal) {
        return UsageError{refusal.reason};
    }
}

}  // namespace vorn
