/*
 * Joins the page to the assembler, the loader and the emulator. A load first writes its bytes to a
 * file, then Collected runs the loader with hooks that gather its messages and its loaded flag
 * into one PageLoad. Loading a source also sets lastProgram_, from which the line, cell and label
 * lookups answer; loading a test file clears it. Memory and register texts come from the machine's
 * present state, and token positions are counted in the page's UTF-16 units.
 */
#include "web/wasm/web_session.h"

#include <fstream>
#include <string_view>

#include "core/asm/assembler.h"
#include "core/asm/source_colouring.h"
#include "core/emulator/assemble_and_load.h"
#include "core/emulator/run_stop_text.h"
#include "core/text/debugging_text.h"
#include "core/text/memory_text.h"
#include "core/text/message_text.h"
#include "core/text/window_text.h"

namespace vorn {
namespace {

// The program file of the page, in the module's memory file system; the test
// file that the assembler writes stands beside it.
constexpr const char* kSourceFile = "program.vasm";

// UTF-16 code units of a UTF-8 text: one a character, two beyond U+FFFF.
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing. Я, bytes D0 AF, counts 1 for D0; a character
        // of four bytes counts twice at its first byte, F0 or above, for its surrogate pair.
        if ((byte & 0xC0U) != 0x80U) ++units;
        if (byte >= 0xF0U) ++units;
    }
    return units;
}

// The parts of one line, at base (its first UTF-16 unit in the text).
void LineTokens(std::string_view line, std::size_t base, std::vector<SourceToken>& tokens) {
    std::size_t units = 0;  // UTF-16 units before done
    std::size_t done = 0;   // bytes of the line counted in units
    for (const SourceSpan& span : SourceLineParts(line)) {
        // Adds the gap since the last part, so the parts must come in order and not overlap. For
        // "ДА 5" with parts at bytes 0 to 4 and 5 to 6, the first token is 0 to 2; the space makes
        // units 3, and the second is 3 to 4.
        units += Utf16Length(line.substr(done, span.offset - done));
        const std::size_t length = Utf16Length(line.substr(span.offset, span.length));
        tokens.push_back({span.part, base + units, base + units + length});
        units += length;
        done = span.offset + span.length;
    }
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that didn't open leaves the stream failed, so the write does nothing and this gives
    // false.
    return static_cast<bool>(file);
}

using Messages = std::vector<std::string>;

// Runs a load with hooks that keep its messages and whether it read a whole
// file; an error that escapes it becomes the unhandled-error text.
template <typename LoadAction>
PageLoad Collected(LoadAction load) {
    // loaded stays false until the loader's hook sets it, and the last call wins. The hooks refer
    // to these locals, so they must not be used after load returns.
    PageLoad result;
    Messages messages;
    const LoaderHooks hooks{
        [&messages](const std::string& text) {
            if (!text.empty()) messages.push_back(text);
        },
        [&result](bool enabled) { result.loaded = enabled; },
        [] {},
    };
    try {
        load(hooks, messages);
    } catch (const std::exception& error) {
        messages.push_back(UnhandledErrorText(error.what()));
    }
    result.message = JoinMessageLines(messages);
    return result;
}

}  // namespace

std::vector<SourceToken> SourceTokens(const std::string& source) {
    std::vector<SourceToken> tokens;
    std::string_view rest = source;
    std::size_t base = 0;
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        LineTokens(line, base, tokens);
        if (end == std::string_view::npos) break;
        // The 1 is the line feed, which line leaves out; without it each later line's tokens would
        // stand one unit too early.
        base += Utf16Length(line) + 1;
        rest.remove_prefix(end + 1);
    }
    return tokens;
}

PageLoad PageSession::LoadFile(const std::string& path) {
    return Collected([&](const LoaderHooks& hooks, Messages&) { emulator_.Load(path, hooks); });
}

PageLoad PageSession::AssembleAndLoadSource(const std::string& source) {
    if (!WriteFile(kSourceFile, source)) return {false, "Не удалось записать исходный текст"};
    // Assembled here only for the lookups, with its errors ignored: the load below assembles the
    // file again and reports them from its outcome.
    lastProgram_ = Assemble(source, [](const SourceError&) {}).program;
    return Collected([&](const LoaderHooks& hooks, Messages& messages) {
        const AssembleAndLoadOutcome outcome = AssembleAndLoad(emulator_, kSourceFile, hooks);
        if (!outcome.loaded) messages.push_back(AssembleErrorText(kSourceFile, outcome));
    });
}

PageLoad PageSession::LoadTestFileBytes(const std::string& name, const std::string& bytes) {
    const std::string path = name.empty() ? "program.dat" : name;
    if (!WriteFile(path, bytes)) return {false, "Не удалось записать файл «" + path + "»"};
    // A test file has no source lines, so the lookups must answer none. The reset waits for the
    // write: if that fails, the old program and its lines both stay.
    lastProgram_.reset();
    return LoadFile(path);
}

SourceProblems PageSession::Problems(const std::string& source) const {
    SourceProblems problems;
    problems.warnings = Assemble(source, [&problems](const SourceError& error) {
                            problems.errors.push_back(error);
                        }).warnings;
    return problems;
}

std::optional<std::uint8_t> PageSession::CellOfLine(std::size_t line) const {
    if (!lastProgram_) return std::nullopt;
    // The search goes upwards, so a line that placed words in cells 4, 5 and 6 gives 4.
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        const auto& placed = lastProgram_->cells[cell];
        if (placed && placed->line == line) return static_cast<std::uint8_t>(cell);
    }
    return std::nullopt;
}

std::size_t PageSession::LineOfCell(std::uint8_t cell) const {
    if (!lastProgram_ || !lastProgram_->cells[cell]) return 0;
    return lastProgram_->cells[cell]->line;
}

std::string PageSession::LabelsOfCell(std::uint8_t cell) const {
    std::string names;
    if (!lastProgram_) return names;
    for (const ProgramLabel& label : lastProgram_->labels) {
        if (label.cell != cell) continue;
        if (!names.empty()) names += ", ";
        names += label.name;
    }
    return names;
}

std::string PageSession::MemoryRowLine(std::uint8_t cell) const {
    std::string line = AddressLabel(cell);
    for (const std::string& column : MemoryRowTexts(emulator_.State().Memory[cell])) {
        line += '\t';
        line += column;
    }
    return line;
}

std::string PageSession::RunEndText(const RunReport& report, bool stopped, std::uint64_t steps) const {
    // stopped wins over the report's own reason. SAK is read from the machine now, so ask before
    // anything moves it on.
    const std::string text =
        stopped ? std::string(kRunStoppedText) : RunStopText(report, emulator_.State().SAK);
    return text + ' ' + std::string(kExecutedCountPrefix) + std::to_string(steps);
}

std::string PageSession::BackToWriteText(std::uint8_t cell, bool found) const {
    return found ? std::string() : NoCellWriterText(cell);
}

std::string PageSession::RegisterText() const {
    std::string text;
    for (const std::string& line : RegisterLines(emulator_.State())) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace vorn
