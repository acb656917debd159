#include "core/text/runner_text.h"

#include "core/text/name_text.h"

namespace vorn {

std::string ValueNotationRefusal(std::string_view inKind, std::string_view quoted) {
    return "неправильная запись числа в " + std::string(inKind) + " " + std::string(quoted) +
           ": нужно десятичное число или восьмеричное с ведущим нулём (020), можно со знаком минус";
}

std::string TraceFileMark(std::string_view file) {
    return "# " + EscapedName(file) + "\n";
}

std::string EmptyNameListText(std::string_view list) {
    return "в списке файлов " + std::string(list) + " нет ни одного имени";
}

}  // namespace vorn
