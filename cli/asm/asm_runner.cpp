#include "cli/asm/asm_runner.h"

#include "cli/asm/asm_arguments.h"
#include "core/asm/assemble_file.h"
#include "core/asm/test_file_source.h"

namespace vorn {
namespace {

constexpr std::string_view kProgram = "vorn-asm: ";

int Status(AsmExitStatus status) {
    return static_cast<int>(status);
}

int Failed(std::ostream& err, const std::string& failure) {
    err << kProgram << failure << '\n';
    return Status(AsmExitStatus::kFailure);
}

int AssembleSource(const AsmInvocation& invocation, std::ostream& out, std::ostream& err) {
    const auto print = [&](const SourceError& error) {
        err << invocation.input << ':' << error.line << ':' << error.column << ": " << error.message << '\n';
    };
    const FileAssembly outcome = AssembleFile(invocation.input, invocation.output, print, invocation.listing);
    if (outcome.errorCount > 0) return Status(AsmExitStatus::kFailure);
    if (!outcome.written) return Failed(err, outcome.failure);
    out << outcome.listing;
    return Status(AsmExitStatus::kSuccess);
}

int Disassemble(const AsmInvocation& invocation, std::ostream& err) {
    std::string failure;
    if (!DisassembleFile(invocation.input, invocation.output, failure)) return Failed(err, failure);
    return Status(AsmExitStatus::kSuccess);
}

}  // namespace

int RunAsm(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const AsmArguments parsed = ParseAsmArguments(args);
    if (const auto* refused = std::get_if<UsageError>(&parsed)) {
        err << kProgram << refused->reason << "\n\n" << AsmUsageText();
        return Status(AsmExitStatus::kUsage);
    }
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << AsmUsageText();
        return Status(AsmExitStatus::kSuccess);
    }
    const auto& invocation = std::get<AsmInvocation>(parsed);
    const int status =
        invocation.disassemble ? Disassemble(invocation, err) : AssembleSource(invocation, out, err);
    out.flush();
    err.flush();
    return status;
}

}  // namespace vorn
