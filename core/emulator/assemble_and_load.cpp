#include "core/emulator/assemble_and_load.h"

#include "core/asm/assemble_file.h"
#include "core/asm/source_file.h"
#include "core/asm/source_messages.h"
#include "core/text/message_text.h"

namespace vorn {

AssembleAndLoadOutcome AssembleAndLoad(Emulator& emulator, const std::string& sourceName,
                                       const LoaderHooks& hooks) {
    AssembleAndLoadOutcome outcome;
    outcome.testFile = WithExtension(sourceName, ".dat");
    if (outcome.testFile == sourceName) outcome.testFile += ".dat";
    const auto keep = [&outcome](const SourceError& error) {
        if (outcome.errors.size() < kListedSourceErrors) outcome.errors.push_back(error);
    };
    const FileAssembly assembly = AssembleFile(sourceName, outcome.testFile, keep);
    outcome.errorCount = assembly.errorCount;
    outcome.failure = assembly.failure;
    if (!assembly.written) return outcome;
    outcome.loaded = true;
    emulator.Load(outcome.testFile, hooks);
    return outcome;
}

std::string AssembleErrorText(const std::string& sourceName, const AssembleAndLoadOutcome& outcome) {
    if (outcome.errorCount == 0) return outcome.failure.empty() ? std::string() : outcome.failure;
    std::vector<std::string> lines{SourceErrorsHeading(sourceName, outcome.errorCount)};
    for (const SourceError& error : outcome.errors) lines.push_back(SourceErrorListLine(error));
    if (outcome.errorCount > outcome.errors.size())
        lines.push_back(MoreSourceErrorsLine(outcome.errorCount - outcome.errors.size()));
    return JoinMessageLines(lines);
}

}  // namespace vorn
