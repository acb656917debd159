#include "cli/asm/asm_arguments.h"

#include <optional>

#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/text/usage_text.h"

namespace vorn {
namespace {

using Refusal = ArgumentRefusal;

std::string Quoted(std::string_view s) {
    return QuotedArgument(s);
}

AsmArguments Parse(std::span<const std::string_view> args) {
    AsmInvocation invocation;
    std::optional<std::string> input, output;
    bool optionsEnded = false;
    for (ArgumentCursor cursor(args); !cursor.AtEnd();) {
        const std::string_view arg = cursor.Next();
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            if (input) throw Refusal{"лишний аргумент " + Quoted(arg) + ": входной файл только один"};
            input = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o") {
            if (output) throw Refusal{"параметр -o задан дважды"};
            output = std::string(cursor.Required("параметру -o не хватает имени файла"));
        } else if (arg == "--help") {
            return HelpRequest{};
        } else if (arg == "--listing") {
            invocation.listing = true;
        } else if (arg == "--disassemble") {
            invocation.disassemble = true;
        } else {
            throw Refusal{"неизвестный параметр " + Quoted(arg)};
        }
    }
    if (!input) throw Refusal{"не задан входной файл"};
    if (invocation.listing && invocation.disassemble)
        throw Refusal{"--listing не сочетается с --disassemble"};
    invocation.input = *input;
    invocation.output = output ? *output : WithExtension(*input, invocation.disassemble ? ".vasm" : ".dat");
    // The same file under another spelling, a link or a hard link is refused too.
    if (invocation.output == invocation.input || SameFile(invocation.input, invocation.output))
        throw Refusal{"выходной файл совпадает с входным " + Quoted(*input)};
    return invocation;
}

}  // namespace

AsmArguments ParseAsmArguments(std::span<const std::string_view> args) {
    return ParseRefusable<AsmArguments>([args] { return Parse(args); });
}

std::string_view AsmUsageText() {
    return kVornAsmUsage;
}

}  // namespace vorn
