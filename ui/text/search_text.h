#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/machine_state.h"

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
std::vector<std::uint8_t> FindWord(const MemoryArray& memory, std::uint16_t value,
                                   std::uint8_t start);

// The lines of a message are joined by a line feed followed by a carriage return.
inline constexpr std::string_view kMessageLineBreak = "\n\r";

// The text of the search result box.
std::string SearchResultText(const std::vector<std::uint8_t>& cells);

}  // namespace vorn
