/*
 * Builds the Russian wording for refused or doubtful arguments, in two stages. Most functions
 * return a bare reason with no program name and no line end; CliRefusalText, AsmRefusalText and
 * VornRefusalText put the program's name before such a reason and the usage text or a pointer to
 * the help after it. Nothing here tests the argument: the caller has already decided what is wrong
 * and passes the offending text along to be shown.
 */
#include "core/text/argument_text.h"

#include "core/machine/registers.h"
#include "core/support/argument_kit.h"
#include "core/text/usage_text.h"

namespace vorn {
namespace {

// Concatenation needs an owning string, since std::string and std::string_view have no common
// operator+ in C++20 and before.
std::string Text(std::string_view s) {
    return std::string(s);
}

// The names that expect and set take: every register and flag, cells and
// labels.
std::string AssignableNames() {
    // Each name brings its own trailing ", ", so the list runs straight into the fixed ending. An
    // entry added to kRegisters or kFlags appears in the message by itself.
    std::string names;
    for (const RegisterInfo& r : kRegisters) names += Text(r.text) + ", ";
    for (const FlagInfo& f : kFlags) names += Text(f.text) + ", ";
    return names + "M0..M255 или метка программы";
}

}  // namespace

std::string CliRefusalText(std::string_view reason) {
    return Text(kCliLineStart) + Text(reason) + "\n\n" + Text(kVornCliUsage);
}

std::string AsmRefusalText(std::string_view reason) {
    return Text(kAsmLineStart) + Text(reason) + "\n\n" + Text(kVornAsmUsage);
}

// Ends its own last line, as no usage text follows.
std::string VornRefusalText(std::string_view reason) {
    return "vorn: " + Text(reason) + "\nПодробнее: vorn --help\n";
}

std::string UnknownOptionText(std::string_view option) {
    return "неизвестный параметр " + QuotedArgument(option);
}

std::string OptionAfterCommandsText(std::string_view option) {
    return "параметр " + QuotedArgument(option) + " должен стоять перед командами";
}

std::string UnknownCommandText(std::string_view command) {
    return "неизвестная команда " + QuotedArgument(command);
}

// what must be a neuter phrase to agree with the adjective, as "число шагов" does. The upper bound
// is 2^64 - 1, the largest std::uint64_t.
std::string BadStepCountText(std::string_view what, std::string_view text) {
    return "неправильное " + Text(what) + " " + QuotedArgument(text) +
           ": нужно целое десятичное число от 1 до 18446744073709551615";
}

std::string BadSearchBaseText(std::string_view text) {
    return "неправильное основание " + QuotedArgument(text) + ": допустимы 4, 8, 10 и 16";
}

// what is a feminine adjective that stands before the noun: "начальная" gives "неправильная
// начальная ячейка".
std::string BadCellText(std::string_view what, std::string_view text) {
    return "неправильная " + Text(what) + " ячейка " + QuotedArgument(text) + ": нужно число от 0 до 255";
}

std::string EndBeforeStartText(unsigned end, unsigned start) {
    return "конечная ячейка " + std::to_string(end) + " меньше начальной " + std::to_string(start);
}

// kind stands in the nominative and must be feminine, while inKind in the next two functions is
// the form after "в"; swapping them breaks the grammar.
std::string BadAssignmentText(std::string_view kind, std::string_view text) {
    return "неправильная " + Text(kind) + " " + QuotedArgument(text) + ": нужно ЧТО=ЗНАЧЕНИЕ, где ЧТО - " +
           AssignableNames();
}

std::string ValueNotationText(std::string_view inKind, std::string_view text) {
    return "неправильная запись числа в " + Text(inKind) + " " + QuotedArgument(text) +
           ": нужно десятичное число или восьмеричное с ведущим нулём (020), можно со знаком минус";
}

// The bounds come from the caller, so one sentence serves targets with different ranges.
std::string AssignmentOutOfRangeText(std::string_view inKind, std::string_view text, std::string_view name,
                                     std::int32_t low, std::int32_t high) {
    return "неправильное значение в " + Text(inKind) + " " + QuotedArgument(text) + ": для " + Text(name) +
           " допустимы числа от " + std::to_string(low) + " до " + std::to_string(high);
}

// The registers are written out here and again in RegisterWithoutWriterText; both lists must
// change together.
std::string BadWriteTargetText(std::string_view text) {
    return "неправильная цель " + QuotedArgument(text) +
           ": нужна ячейка M0..M255, метка программы или регистр R1, R2, RP";
}

std::string BadWatchTargetText(std::string_view text) {
    return "неправильная наблюдаемая ячейка " + QuotedArgument(text) +
           ": нужно число от 0 до 255 или метка программы";
}

std::string TraceOverLoadedFileText(std::string_view traceFile, std::string_view loadedFile) {
    return "файл трассировки " + QuotedArgument(traceFile) + " — это загружаемый файл " +
           QuotedArgument(loadedFile) + ": трассировка стёрла бы его до загрузки";
}

std::string OptionWithoutCountText(std::string_view option) {
    return "после " + Text(option) + " нужно целое число больше нуля";
}

// The options are spelled out in the text, so a new option of check has to be added here too.
std::string NotACheckOptionText(std::string_view arg) {
    return "с командой check бывают только --json, --csv, --max-steps и --jobs, а стоит " + Text(arg);
}

std::string SecondInputText(std::string_view arg) {
    return "лишний аргумент " + QuotedArgument(arg) + ": входной файл только один";
}

std::string OutputIsInputText(std::string_view input) {
    return "выходной файл совпадает с входным " + QuotedArgument(input);
}

// failure ends the sentence as it stands, so any closing punctuation has to come from it.
std::string DebugInfoNotWrittenText(std::string_view failure) {
    return "предупреждение: отладочные сведения не записаны: " + Text(failure);
}

}  // namespace vorn
