/*
 * Builds short texts for the command-line runner; escaping the file name keeps its mark on one
 * line.
 */
#include "core/text/runner_text.h"

#include "core/text/name_text.h"

namespace vorn {

std::string TraceFileMark(std::string_view file) {
    return "# " + EscapedName(file) + "\n";
}

std::string EmptyNameListText(std::string_view list) {
    return "в списке файлов " + std::string(list) + " нет ни одного имени";
}

}  // namespace vorn
