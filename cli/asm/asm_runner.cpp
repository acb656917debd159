/*
 * Runs one vorn-asm invocation and turns its outcome into an exit status. The parsed arguments
 * lead to a usage refusal, the help text, a disassembly or an assembly. Source errors are printed
 * through a buffer while the assembly goes on, whereas other messages go straight to the error
 * stream, so the buffer has to be flushed before them to keep the order.
 */
#include "cli/asm/asm_runner.h"

#include <functional>
#include <new>
#include <string>

#include "cli/asm/asm_arguments.h"
#include "core/asm/assemble_file.h"
#include "core/asm/reason_keeping_buffer.h"
#include "core/asm/source_messages.h"
#include "core/asm/test_file_source.h"
#include "core/text/argument_text.h"
#include "core/text/message_text.h"

namespace vorn {
namespace {

int Status(AsmExitStatus status) {
    return static_cast<int>(status);
}

int Failed(std::ostream& err, const std::string& failure) {
    err << kAsmLineStart << failure << '\n';
    return Status(AsmExitStatus::kFailure);
}

// The errors leave in large writes: a source can have millions of them.
class ErrorPrinter {
public:
    ErrorPrinter(const std::string& source, std::ostream& err) : source_(source), err_(err) {}
    // Also runs when an exception unwinds the assembly, so the errors found so far come out before
    // the out-of-memory message.
    ~ErrorPrinter() { Flush(); }
    // A copy would hold the same pending text and write it a second time.
    ErrorPrinter(const ErrorPrinter&) = delete;
    ErrorPrinter& operator=(const ErrorPrinter&) = delete;

    // Counts errors past the limit without printing them, so that Finish can tell how many were
    // left out: with a limit of 100, say, 103 errors give a remainder of 3.
    void operator()(const SourceError& error) {
        if (++count_ <= kListedSourceErrors) Print(error, SourceNote::kError);
    }
    void Warn(const SourceError& warning) { Print(warning, SourceNote::kWarning); }

    // The total of the errors past the listed ones, once all are in.
    void Finish() {
        if (count_ > kListedSourceErrors)
            buffer_ += source_ + ": " + MoreSourceErrorsLine(count_ - kListedSourceErrors) + '\n';
        Flush();
    }

    void Flush() {
        err_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    void Print(const SourceError& error, SourceNote note) {
        AppendSourceNoteLine(buffer_, source_, error, note);
        buffer_ += '\n';
        // Checked after a whole line is added, so the buffer can pass 64 KiB by part of a line.
        if (buffer_.size() >= kBufferSize) Flush();
    }

    static constexpr std::size_t kBufferSize = 1 << 16;
    const std::string& source_;
    std::ostream& err_;
    std::string buffer_;
    std::size_t count_ = 0;
};

int AssembleSource(const AsmInvocation& invocation, std::ostream& out, std::ostream& err) {
    ErrorPrinter printer(invocation.input, err);
    // std::ref hands over the printer itself, which cannot be copied; its count and buffer must
    // still be here for Finish.
    const FileAssembly outcome =
        AssembleFile(invocation.input, invocation.output, std::ref(printer), invocation.listing);
    printer.Finish();
    if (outcome.errorCount > 0) return Status(AsmExitStatus::kFailure);
    if (!outcome.written) return Failed(err, outcome.failure);
    for (const SourceError& warning : outcome.warnings) printer.Warn(warning);
    printer.Flush();
    // The output is already written at this point, so this failure is reported but the status
    // stays kSuccess.
    if (!outcome.debugInfoFailure.empty())
        err << kAsmLineStart << DebugInfoNotWrittenText(outcome.debugInfoFailure) << '\n';
    out << outcome.listing;
    return Status(AsmExitStatus::kSuccess);
}

int Disassemble(const AsmInvocation& invocation, std::ostream& err) {
    std::string failure;
    if (!DisassembleFile(invocation.input, invocation.output, failure)) return Failed(err, failure);
    return Status(AsmExitStatus::kSuccess);
}

}  // namespace

namespace {

int Execute(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const AsmArguments parsed = ParseAsmArguments(args);
    if (const auto* refused = std::get_if<UsageError>(&parsed)) {
        err << AsmRefusalText(refused->reason);
        return Status(AsmExitStatus::kUsage);
    }
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << AsmUsageText();
        return Status(AsmExitStatus::kSuccess);
    }
    const auto& invocation = std::get<AsmInvocation>(parsed);
    return invocation.disassemble ? Disassemble(invocation, err) : AssembleSource(invocation, out, err);
}

}  // namespace

int RunAsm(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    int status;
    try {
        status = Execute(args, out, err);
    } catch (const std::bad_alloc&) {
        err << kAsmLineStart << kOutOfMemory << '\n';
        status = Status(AsmExitStatus::kSystem);
    }
    // A listing or help that did not reach its destination, on a full disk
    // say, is no success.
    if (!out.flush()) {
        err << kAsmLineStart << OutputNotWrittenText(WriteFailureOf(out)) << '\n';
        // Replaces whatever status the run had, even a usage refusal or a failed assembly.
        status = Status(AsmExitStatus::kSystem);
    }
    err.flush();
    return status;
}

}  // namespace vorn
