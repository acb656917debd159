#include "core/asm/source_messages.h"

namespace vorn {

void AppendSourceNoteLine(std::string& out, std::string_view file, const SourceError& error,
                          SourceNote note) {
    out += file;
    out += ':';
    out += std::to_string(error.line);
    out += ':';
    out += std::to_string(error.column);
    out += ": ";
    if (note == SourceNote::kWarning) out += "предупреждение: ";
    out += error.message;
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
