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
// The same for until, which did not reach its cell.
std::string UntilStepLimitText(std::uint64_t maxSteps, std::uint8_t cell);

// An error without a message of its own: as the description in the
// unhandled-error box, and as the rest of the headless runner's line.
inline constexpr std::string_view kUnknownErrorDescription = "Неизвестная ошибка";
inline constexpr std::string_view kUnknownErrorInLine = "неизвестная ошибка";

// What the headless runner could not write.
inline constexpr std::string_view kTraceNotWritten = "не удалось записать трассировку";
inline constexpr std::string_view kOutputNotWritten = "не удалось записать результат";
// kOutputNotWritten, with the system's reason after it when the errno value
// of the failed write is known (not 0).
std::string OutputNotWrittenText(int error);

// Memory that ran out, for the headless programs' messages.
inline constexpr std::string_view kOutOfMemory = "не хватило памяти";

// A trace file that cannot be opened.
std::string TraceFileRefusedText(std::string_view fileName);

// A failed expectation, as written (WHAT=VALUE), with the actual value, and
// that value in octal too when the expectation was written in octal.
std::string FailedExpectationText(std::string_view expectation, std::int32_t actual, bool octal);

// An expectation, or another command's argument, that names a cell by a label
// the program lacks: the expectation (or the command and its argument) and
// why the label names no cell.
std::string UnresolvedExpectationText(std::string_view expectation, std::string_view problem);
std::string UnresolvedArgumentText(std::string_view command, std::string_view argument,
                                   std::string_view problem);

// Stepping back further than the history reaches: the steps asked for and
// the instructions the history holds.
std::string StepBackRefusedText(std::uint64_t requested, std::uint64_t depth);

// The points of a task's case or of a whole submission, as the task window
// and the reports of vorn-cli check give them: "P из M".
std::string PointsText(int points, int of);

}  // namespace vorn
