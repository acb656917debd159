#include "core/text/search_text.h"

#include <charconv>
#include <cstdint>

#include "core/text/memory_text.h"

namespace vorn {
namespace {

constexpr std::uint32_t kLargestWord = 65535;

std::string NumberMessage(std::string_view prefix, std::string_view text, int base) {
    std::string message(prefix);
    message.append(text).append(" в ").append(std::to_string(base)).append(" системе счисления");
    return message;
}

SearchError BadDigit(std::string_view text, int base) {
    return {NumberMessage("Неправильное число ", text, base)};
}

SearchError OutOfRange(std::string_view text, int base) {
    return {NumberMessage("Неправильное двухбайтовое слово ", text, base)};
}

// A signed 32-bit decimal integer that is the whole text.
std::int64_t DecimalValue(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        throw ConversionError("'" + std::string(text) + "' - недопустимое целое значение");
    }
    return value;
}

// The value of a digit of bases up to 16, or -1 for any other character.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole UTF-8 character whose last byte stands at index last.
std::string CharacterEndingAt(std::string_view text, std::size_t last) {
    std::size_t first = last;
    while (first > 0 && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80) --first;
    return std::string(text.substr(first, last - first + 1));
}

// Digits are taken from the last to the first, as place values grow. The
// value saturates past the largest word, so any length of text is exact
// as far as the range test is concerned.
std::variant<std::uint16_t, SearchError> PositionalValue(std::string_view text, int base) {
    std::uint32_t value = 0;
    std::uint32_t weight = 1;  // kLargestWord + 1 stands for every larger weight
    bool tooLarge = false;
    for (std::size_t i = text.size(); i-- > 0;) {
        const int digit = DigitValue(text[i]);
        if (digit < 0) {
            throw ConversionError("Недопустимый символ '" + CharacterEndingAt(text, i) + "' в числе '" +
                                  std::string(text) + "'");
        }
        if (digit >= base) return BadDigit(text, base);
        if (digit != 0) {
            tooLarge = tooLarge || weight > kLargestWord || value + digit * weight > kLargestWord;
            if (!tooLarge) value += digit * weight;
        }
        if (weight <= kLargestWord) weight *= static_cast<std::uint32_t>(base);
    }
    if (tooLarge) return OutOfRange(text, base);
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::variant<std::uint16_t, SearchError> ConvertSearchWord(std::string_view text, int base) {
    if (base != 10) return PositionalValue(text, base);
    const std::int64_t value = DecimalValue(text);
    if (value < 0 || value > kLargestWord) return OutOfRange(text, base);
    return static_cast<std::uint16_t>(value);
}

std::vector<std::uint8_t> FindWord(const MemoryArray& memory, std::uint16_t value, std::uint8_t start) {
    std::vector<std::uint8_t> cells;
    for (int cell = start; cell < kMemoryCells; ++cell) {
        if (Pattern(memory[cell]) == value) cells.push_back(static_cast<std::uint8_t>(cell));
    }
    return cells;
}

std::optional<SearchWord> SplitSearchRequest(std::string_view request) {
    const std::size_t bar = request.rfind('|');
    if (bar == std::string_view::npos || bar + 1 >= request.size()) return std::nullopt;
    const char code = request[bar + 1];
    if (code < '0' || code > '9') return std::nullopt;
    const int digit = code - '0';
    return SearchWord{std::string(request.substr(0, bar)), digit == 0 ? 10 : 2 * digit};
}

std::string SearchResultText(const std::vector<std::uint8_t>& cells) {
    if (cells.empty()) return "В памяти не найдено указанное слово";
    std::string text = "Искомое слово найдено по адресам:";
    for (const std::uint8_t cell : cells) text.append(kMessageLineBreak).append(AddressLabel(cell));
    return text;
}

}  // namespace vorn
