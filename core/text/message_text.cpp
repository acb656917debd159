/*
 * Builds the Russian messages of the error box, the headless runner and the points display by
 * putting values into fixed sentences. Multi-line text is joined with kMessageLineBreak and split
 * again at the same mark, so both directions depend on that constant. The text goes back to the
 * caller; nothing is printed or stored here.
 */
#include "core/text/message_text.h"

#include <cstdio>

#include "core/loader/system_reason.h"

namespace vorn {

std::string PointsText(int points, int of) {
    return std::to_string(points) + " из " + std::to_string(of);
}

std::string JoinMessageLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Compares addresses, not contents, so a later line equal to the first still gets its
        // break.
        if (&line != &lines.front()) text.append(kMessageLineBreak);
        text.append(line);
    }
    return text;
}

std::vector<std::string_view> MessageLines(std::string_view message) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    // The views point into message, whose characters must outlive them. In "a\n\rb" the break is
    // at 1, so the next line starts at 3; a lone line feed does not split.
    for (std::size_t at; (at = message.find(kMessageLineBreak, from)) != std::string_view::npos;
         from = at + kMessageLineBreak.size()) {
        lines.push_back(message.substr(from, at - from));
    }
    // Runs even when no break was found, so an empty message gives one empty line, and a trailing
    // break adds an empty last one.
    lines.push_back(message.substr(from));
    return lines;
}

std::string UnhandledErrorText(std::string_view errorMessage) {
    return JoinMessageLines({
        "Программная ошика",
        "Описание:",
        "\"" + std::string(errorMessage) + "\"",
        "Рекомендуется закрыть программу",
        "Сделать это?",
    });
}

std::string UnhandledErrorLine(std::string_view errorMessage) {
    return "Необработанная ошибка: " + std::string(errorMessage);
}

std::string StepLimitText(std::uint64_t maxSteps) {
    return "Достигнут предел числа шагов (" + std::to_string(maxSteps) + "): команда останова не выполнена";
}

std::string UntilStepLimitText(std::uint64_t maxSteps, std::uint8_t cell) {
    return "Достигнут предел числа шагов (" + std::to_string(maxSteps) + "): ячейка " + std::to_string(cell) +
           " так и не достигнута";
}

std::string OutputNotWrittenText(int error) {
    std::string text(kOutputNotWritten);
    if (error != 0) text += ": " + SystemReason(error);
    return text;
}

std::string TraceFileRefusedText(std::string_view fileName) {
    return "Ошибка открытия файла трассировки \"" + std::string(fileName) + "\"";
}

std::string FailedExpectationText(std::string_view expectation, std::int32_t actual, bool octal) {
    std::string line = "Не выполнено ожидание " + std::string(expectation) + ": фактическое значение " +
                       std::to_string(actual);
    if (octal) {
        char digits[16];
        // The mask leaves the 16-bit pattern, so -1 shows as 0177777; the leading 0 belongs to the
        // format, so 0 shows as 00.
        std::snprintf(digits, sizeof digits, "0%o", static_cast<unsigned>(actual & 0xFFFF));
        line += std::string(" (") + digits + ")";
    }
    return line;
}

std::string UnresolvedExpectationText(std::string_view expectation, std::string_view problem) {
    return "Не выполнено ожидание " + std::string(expectation) + ": " + std::string(problem);
}

std::string UnresolvedArgumentText(std::string_view command, std::string_view argument,
                                   std::string_view problem) {
    return "Команда " + std::string(command) + " " + std::string(argument) +
           " не выполнена: " + std::string(problem);
}

std::string StepBackRefusedText(std::uint64_t requested, std::uint64_t depth) {
    return "Шаг назад невозможен: запрошено шагов назад " + std::to_string(requested) +
           ", в истории команд " + std::to_string(depth);
}

}  // namespace vorn
