// ConvertSearchWord on arbitrary text in each of the four bases. Every text
// ends in a value, an operation error message or a ConversionError, and the
// outcome is the one that the digits decide.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/loader/utf8.h"
#include "core/text/search_text.h"
#include "fuzz/fuzz_check.h"

namespace vorn::fuzz {
namespace {

constexpr std::uint64_t kLargestWord = 65535;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Verdict { Value, BadDigit, OutOfRange, Conversion };

struct Reference {
    Verdict verdict = Verdict::Value;
    std::uint64_t value = 0;  // kLargestWord + 1 stands for anything larger
};

std::uint64_t Grown(std::uint64_t value, int base, int digit) {
    const std::uint64_t grown = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    return grown > kLargestWord ? kLargestWord + 1 : grown;
}

// Bases 4, 8 and 16: the characters are judged from the last to the first,
// so the rightmost bad character decides between the two kinds of refusal.
Reference Positional(std::string_view text, int base) {
    for (std::size_t i = text.size(); i-- > 0;) {
        const int digit = DigitValue(text[i]);
        if (digit < 0) return {Verdict::Conversion};
        if (digit >= base) return {Verdict::BadDigit};
    }
    Reference reference;
    for (const char c : text) reference.value = Grown(reference.value, base, DigitValue(c));
    if (reference.value > kLargestWord) reference.verdict = Verdict::OutOfRange;
    return reference;
}

// Base 10: the whole text is an optional minus sign and decimal digits whose
// value fits a signed 32-bit integer.
Reference Decimal(std::string_view text) {
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) return {Verdict::Conversion};
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return {Verdict::Conversion};
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), 1ULL << 32);
    }
    if (value > (negative ? 2147483648ULL : 2147483647ULL)) return {Verdict::Conversion};
    if (negative && value != 0) return {Verdict::OutOfRange};
    if (value > kLargestWord) return {Verdict::OutOfRange};
    return {Verdict::Value, value};
}

std::string Message(std::string_view prefix, std::string_view text, int base) {
    return std::string(prefix) + std::string(text) + " в " + std::to_string(base) + " системе счисления";
}

void CheckOne(std::string_view text, int base) {
    const Reference expected = base == 10 ? Decimal(text) : Positional(text, base);
    try {
        const auto result = ConvertSearchWord(text, base);
        if (const auto* value = std::get_if<std::uint16_t>(&result)) {
            Require(expected.verdict == Verdict::Value, "a value for a text that has none");
            Require(*value == expected.value, "a value other than the digits make");
            return;
        }
        const std::string& message = std::get<SearchError>(result).message;
        if (expected.verdict == Verdict::BadDigit) {
            Require(message == Message("Неправильное число ", text, base), "wrong bad digit message");
        } else {
            Require(expected.verdict == Verdict::OutOfRange, "an operation error where none is due");
            Require(message == Message("Неправильное двухбайтовое слово ", text, base),
                    "wrong range message");
        }
    } catch (const ConversionError& error) {
        Require(expected.verdict == Verdict::Conversion, "a conversion error where none is due");
        std::u32string characters;
        const bool utf8 = DecodeUtf8(text, characters);
        Require(!utf8 || DecodeUtf8(error.what(), characters), "the error text cuts a character");
    }
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const int base : {4, 8, 10, 16}) vorn::fuzz::CheckOne(text, base);
    return 0;
}
