/*
 * Assembles a source file, writes the test file beside it where that is allowed, and loads the
 * program into the emulator. The program is loaded from the file when it was written and from the
 * same text in memory otherwise, so a refused write does not stop the load. The outcome collects
 * what happened on the way, and a separate function turns its errors into one message.
 */
#include "core/emulator/assemble_and_load.h"

#include <filesystem>
#include <system_error>

#include "core/asm/assemble_file.h"
#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/asm/source_messages.h"
#include "core/asm/test_file_writer.h"
#include "core/text/message_text.h"

namespace vorn {

namespace {

// Whether the test file may be written: it is no regular file (a new one, or
// one that the write refuses), the assembler wrote it, or the student allows it. Sets why not in failure.
bool MayWrite(const std::string& testFile, const ReplaceQuestion& mayReplace, std::string& failure) {
    std::error_code error;
    const auto path = std::filesystem::path(std::u8string(testFile.begin(), testFile.end()));
    // With the error code this call does not throw; a path it cannot examine counts as no regular
    // file, and the later write then reports the trouble.
    if (!std::filesystem::is_regular_file(path, error) || WrittenByAssembler(testFile)) return true;
    // An empty question counts as a no.
    if (mayReplace && mayReplace(testFile)) return true;
    failure = "тестовый файл «" + testFile + "» написан не ассемблером и оставлен как был";
    return false;
}

}  // namespace

AssembleAndLoadOutcome AssembleAndLoad(Emulator& emulator, const std::string& sourceName,
                                       const LoaderHooks& hooks, const ReplaceQuestion& mayReplace) {
    AssembleAndLoadOutcome outcome;
    outcome.testFile = WithExtension(sourceName, ".dat");
    // A source that itself ends in .dat would be overwritten by its own test file, so "a.dat"
    // gives "a.dat.dat".
    if (outcome.testFile == sourceName) outcome.testFile += ".dat";
    // Only the list is capped; the full count comes from the assembly.
    const auto keep = [&outcome](const SourceError& error) {
        if (outcome.errors.size() < kListedSourceErrors) outcome.errors.push_back(error);
    };
    const SourceAssembly assembly = AssembleSourceFile(sourceName, keep);
    outcome.errorCount = assembly.errorCount;
    outcome.failure = assembly.failure;
    if (!assembly.program) return outcome;
    const std::string text = TestFileText(*assembly.program);
    // The question comes first, so a refusal never reaches the write. Whichever step fails leaves
    // its reason in failure.
    outcome.written = MayWrite(outcome.testFile, mayReplace, outcome.failure) &&
                      WriteFileWhole(outcome.testFile, text, outcome.failure);
    // Set before the load, since it says that the program was handed over, not that the loader
    // accepted it.
    outcome.loaded = true;
    if (outcome.written) {
        emulator.Load(outcome.testFile, hooks);
        return outcome;
    }
    outcome.failure = "Программа из «" + sourceName + "» загружена без тестового файла: " + outcome.failure;
    emulator.LoadText(text, hooks);
    return outcome;
}

std::string AssembleErrorText(const std::string& sourceName, const AssembleAndLoadOutcome& outcome) {
    if (outcome.errorCount == 0) return outcome.failure.empty() ? std::string() : outcome.failure;
    std::vector<std::string> lines{SourceErrorsHeading(sourceName, outcome.errorCount)};
    for (const SourceError& error : outcome.errors) lines.push_back(SourceErrorListLine(error));
    // With 30 errors of which 20 were kept, the last line speaks of the other 10.
    if (outcome.errorCount > outcome.errors.size())
        lines.push_back(MoreSourceErrorsLine(outcome.errorCount - outcome.errors.size()));
    return JoinMessageLines(lines);
}

}  // namespace vorn
