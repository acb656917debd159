#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/asm/assembled_program.h"
#include "core/asm/assembler.h"
#include "core/asm/source_colouring.h"
#include "core/emulator/emulator.h"
#include "web/wasm/page_task.h"

namespace vorn {

// What a load from the page did: whether the whole file was read (the
// program commands are on) and the messages the loader or the assembler gave.
struct PageLoad {
    bool loaded = false;
    std::string message;
};

// The colour classes of the editor, from the assembler's own lexer.
enum class SourceTokenKind {
    kMnemonic,
    kRegister,
    kDirective,
    kNumber,
    kLabel,
    kName,
    kPunct,
    kBad,
    kComment
};

// One coloured stretch of a source, in UTF-16 code units of the whole text
// (what the page's strings count).
struct SourceToken {
    SourcePart kind = SourcePart::kName;
    std::size_t from = 0;
    std::size_t to = 0;
};

// The parts of a whole source, line by line, as the assembler reads them.
std::vector<SourceToken> SourceTokens(const std::string& source);

struct SourceProblems {
    std::vector<SourceError> errors;
    std::vector<SourceError> warnings;
};

// The page's face on the emulator: the files it loads live in the module's
// own memory file system, so the core reads and writes them as on a disk.
class PageSession {
public:
    Emulator& Machine() { return emulator_; }
    PageTask& Task() { return task_; }
    const Emulator& Machine() const { return emulator_; }

    // Assembles the source as the page's program file and loads it; on
    // errors loads nothing and gives their message.
    PageLoad AssembleAndLoadSource(const std::string& source);

    // Loads a test file of the given bytes under its own name.
    PageLoad LoadTestFileBytes(const std::string& name, const std::string& bytes);

    // The errors and warnings of a source as the student types it, nothing
    // loaded.
    SourceProblems Problems(const std::string& source) const;

    // The cell that a source line (1-based) put a word into, in the last
    // source that assembled; none when that line placed no word.
    std::optional<std::uint8_t> CellOfLine(std::size_t line) const;

    // The source line (1-based) that put the word into a cell, 0 for none.
    std::size_t LineOfCell(std::uint8_t cell) const;

    // The labels of a cell in the last source that assembled, in the order
    // of their lines and joined by ", "; empty for none.
    std::string LabelsOfCell(std::uint8_t cell) const;

    // The nine columns of a memory row, joined by tabs.
    std::string MemoryRowLine(std::uint8_t cell) const;

    // The register lines and the flags line, joined by line feeds.
    std::string RegisterText() const;

    // How a run ended, as the debugger window says it, with its count of
    // instructions; stopped: Stop ended it.
    std::string RunEndText(const RunReport& report, bool stopped, std::uint64_t steps) const;

    // What back to the write of a cell did.
    std::string BackToWriteText(std::uint8_t cell, bool found) const;

private:
    PageLoad LoadFile(const std::string& path);

    Emulator emulator_;
    PageTask task_;
    std::optional<AssembledProgram> lastProgram_;
};

}  // namespace vorn
