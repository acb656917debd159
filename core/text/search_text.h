#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/machine/machine_state.h"
#include "core/text/message_text.h"

namespace vorn {

// A text that is no number of its base: not an operation error, it travels to
// the application-wide error handler.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation error message for ShowOperationError.
struct SearchError {
    std::string message;
};

// The value of a search word typed in base 4, 8, 10 or 16, or the operation
// error message that refuses it. Throws ConversionError for base 10 text that
// is no 32-bit integer and for a character that is no digit of any base.
std::variant<std::uint16_t, SearchError> ConvertSearchWord(std::string_view text, int base);

// Ascending addresses of the cells from start to 255 whose pattern is value.
std::vector<std::uint8_t> FindWord(const MemoryArray& memory, std::uint16_t value, std::uint8_t start);

// A word to search for: the value text as typed and its base.
struct SearchWord {
    std::string valueText;
    int base = 10;
};

// The word of a search dialog's request: the value text, "|" and the base
// code digit (0 for base 10, else half the base). The split is at the last
// "|", so that a "|" pasted into the value text cannot change the base.
// Nothing for a text of any other shape.
std::optional<SearchWord> SplitSearchRequest(std::string_view request);

// The text of the search result box.
std::string SearchResultText(const std::vector<std::uint8_t>& cells);

}  // namespace vorn
