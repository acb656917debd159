/*
 * Builds the texts that report errors and warnings in a source, each returned or appended without
 * a line end. AppendSourceNoteLine puts the file before SourceNoteText, so the two forms cannot
 * drift apart.
 */
#include "core/asm/source_messages.h"

namespace vorn {

void AppendSourceNoteLine(std::string& out, std::string_view file, const SourceError& error,
                          SourceNote note) {
    out += file;
    out += ':';
    out += SourceNoteText(error, note);
}

std::string SourceNoteText(const SourceError& error, SourceNote note) {
    return std::to_string(error.line) + ':' + std::to_string(error.column) + ": " +
           (note == SourceNote::kWarning ? "предупреждение: " : "") + error.message;
}

std::string SourceNoteTip(std::string_view message, SourceNote note) {
    return (note == SourceNote::kWarning ? "Предупреждение: " : "Ошибка: ") + std::string(message);
}

std::string SourceErrorListLine(const SourceError& error) {
    return "строка " + std::to_string(error.line) + ", столбец " + std::to_string(error.column) + ": " +
           error.message;
}

std::string SourceErrorsHeading(std::string_view file, std::size_t count) {
    return "Ошибки в исходном тексте «" + std::string(file) + "» (всего: " + std::to_string(count) + "):";
}

std::string MoreSourceErrorsLine(std::size_t left) {
    return "… и ещё " + std::to_string(left);
}

}  // namespace vorn
