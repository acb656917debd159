#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/asm/assembler.h"

namespace vorn {

// The texts that report a source's errors and warnings: every face writes
// them through these, so that a fault reads the same wherever it is shown.

// An error stops the assembly; a warning does not.
enum class SourceNote { kError, kWarning };

// One line as vorn-asm writes it, the way compilers do:
// "FILE:LINE:COLUMN: message", a warning with "предупреждение: " before its
// message. Appended to out, without a line end.
void AppendSourceNoteLine(std::string& out, std::string_view file, const SourceError& error,
                          SourceNote note = SourceNote::kError);

// The same line without the file, as the workbench lists the notes of the
// file it shows: "LINE:COLUMN: message".
std::string SourceNoteText(const SourceError& error, SourceNote note);

// A note where its text is marked, as the workbench's tip over the mark says
// it: "Ошибка: message" or "Предупреждение: message".
std::string SourceNoteTip(std::string_view message, SourceNote note);

// The same error in a list under a heading that names the file:
// "строка LINE, столбец COLUMN: message".
std::string SourceErrorListLine(const SourceError& error);

// The heading of that list: "Ошибки в исходном тексте «FILE» (всего: N):".
std::string SourceErrorsHeading(std::string_view file, std::size_t count);

// How many errors of a source the window, vorn-asm and vorn-cli list; the
// rest they give as a total, in MoreSourceErrorsLine.
inline constexpr std::size_t kListedSourceErrors = 30;

// Said once, after the first error of a source whose lines end in CR alone
// (the assembler splits lines at LF only, so it reads such a file as one line).
inline constexpr std::string_view kLoneCrNote =
    " (строки файла кончаются одним знаком CR, а строки делит LF: сохраните файл с концами строк LF или CR "
    "LF)";

// The line that ends a list cut short: "… и ещё N".
std::string MoreSourceErrorsLine(std::size_t left);

}  // namespace vorn
