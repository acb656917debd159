#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The lines of a message are joined by a line feed followed by a carriage return.
inline constexpr std::string_view kMessageLineBreak = "\n\r";

// Joins lines with the message line break.
std::string JoinMessageLines(const std::vector<std::string>& lines);

// The lines of a message, split at each message line break.
std::vector<std::string_view> MessageLines(std::string_view message);

// The message of the unhandled-error box for an error's own message text.
std::string UnhandledErrorText(std::string_view errorMessage);

// The one line that the headless runner writes for an unhandled error.
std::string UnhandledErrorLine(std::string_view errorMessage);

// The headless runner's line for a run that reached its step bound.
std::string StepLimitText(std::uint64_t maxSteps);

}  // namespace vorn
