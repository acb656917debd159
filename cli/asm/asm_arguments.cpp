/*
 * Turns vorn-asm's argument list into a checked invocation, a help request or a refusal. One pass
 * collects the input, the output and the flags; the checks that need the whole list come after it,
 * then the default output name is filled in. Refusals leave the parser as exceptions, so it is
 * called only through ParseRefusable.
 */
#include "cli/asm/asm_arguments.h"

#include <optional>

#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/text/argument_text.h"
#include "core/text/usage_text.h"

namespace vorn {
namespace {

using Refusal = ArgumentRefusal;

AsmArguments Parse(std::span<const std::string_view> args) {
    AsmInvocation invocation;
    std::optional<std::string> input, output;
    bool optionsEnded = false;
    for (ArgumentCursor cursor(args); !cursor.AtEnd();) {
        const std::string_view arg = cursor.Next();
        // A lone "-" counts as an input, as does everything after "--": "-- -x.vasm" names the
        // file -x.vasm.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            if (input) throw Refusal{SecondInputText(arg)};
            input = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o") {
            if (output) throw Refusal{std::string(kOutputTwice)};
            output = std::string(cursor.Required(kOutputWithoutFile));
        } else if (arg == "--help") {
            // Ends the parsing at once: "--help a b" gives help, while "a b --help" is refused at
            // b.
            return HelpRequest{};
        } else if (arg == "--listing") {
            invocation.listing = true;
        } else if (arg == "--disassemble") {
            invocation.disassemble = true;
        } else {
            throw Refusal{UnknownOptionText(arg)};
        }
    }
    if (!input) throw Refusal{std::string(kNoInputFile)};
    if (invocation.listing && invocation.disassemble) throw Refusal{std::string(kListingWithDisassembly)};
    invocation.input = *input;
    // The check below covers this derived name too, so assembling prog.dat without -o is refused.
    invocation.output = output ? *output : WithExtension(*input, invocation.disassemble ? ".vasm" : ".dat");
    // The same file under another spelling, a link or a hard link is refused too.
    if (invocation.output == invocation.input || SameFile(invocation.input, invocation.output))
        throw Refusal{OutputIsInputText(*input)};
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
