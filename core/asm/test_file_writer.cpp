/*
 * Writes an assembled program in two forms: as a test file for the loader and as a listing beside
 * its source. Both walk the program's cells in ascending order and share the small helpers that
 * line up the columns. A test file begins with a fixed mark, and the same mark is looked for later
 * to tell whether a file came from here.
 */
#include "core/asm/test_file_writer.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/asm/source_text.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

constexpr std::size_t kFirstSegmentCell = 8;  // the loader's lowest segment address

// The part before the comment, padded so that the comments line up.
std::string Padded(std::string head) {
    constexpr std::size_t kWidth = 10;  // "BA 7 65535", the longest
    if (head.size() < kWidth) head.resize(kWidth, ' ');
    return head + "  # ";
}

// The cell number is set right in three places, so cell 8 gives "  8: ". A number of more than
// three digits would make the subtraction wrap, so cells must stay below 1000.
std::string Commented(const std::string& head, std::size_t cell, const std::string& text) {
    const std::string number = std::to_string(cell);
    return Padded(head) + std::string(3 - number.size(), ' ') + number + ": " + text + "\n";
}

// ListingText also measures the width of this text to indent lines without a word, so a change of
// the layout here carries over to them.
std::string CellLine(std::size_t cell, std::uint16_t word) {
    const std::string number = std::to_string(cell);
    return std::string(3 - number.size(), ' ') + number + "  " + OctalWord(word) + "  ";
}

}  // namespace

bool WrittenByAssembler(const std::string& fileName) {
    std::ifstream file(std::filesystem::path(std::u8string(fileName.begin(), fileName.end())),
                       std::ios::binary);
    // Two bytes more than the mark are enough to see a CRLF after it.
    std::string first(kAssembledMark.size() + 2, '\0');
    file.read(first.data(), static_cast<std::streamsize>(first.size()));
    // A file that did not open or is too short leaves fewer bytes, and the cut text then fails the
    // test for the mark.
    first.resize(static_cast<std::size_t>(file.gcount()));
    if (!first.starts_with(kAssembledMark)) return false;
    const std::string_view rest = std::string_view(first).substr(kAssembledMark.size());
    // The mark must fill the whole line: a first line that merely begins with the same words does
    // not count.
    return rest.empty() || rest[0] == '\n' || rest.starts_with("\r\n");
}

std::string TestFileText(const AssembledProgram& program) {
    std::string text(kAssembledMark);
    text += '\n';
    // No "#" is added here, so the header lines must already carry it.
    for (const std::string& line : program.header) text += line + "\n";
    if (!program.header.empty()) text += "\n";
    if (const auto& zero = program.cells[0]) text += Commented(OctalWord(zero->word), 0, zero->text);
    // The base cells are written in decimal in a BA line, while the other words are in octal.
    for (std::size_t cell = 1; cell < kFirstSegmentCell; ++cell)
        if (const auto& placed = program.cells[cell])
            text += Commented("BA " + std::to_string(cell) + " " + std::to_string(placed->word), cell,
                              placed->text);
    if (program.start && *program.start >= kFirstSegmentCell)
        text += Padded("RA " + std::to_string(*program.start)) + program.startText + "\n";
    // The loop starts at cell 8, so 0 never matches and the first word always gets its SA line.
    // Words in 8, 9 and 20 give SA 8 and SA 20.
    std::size_t next = 0;  // the cell after the last word written
    for (std::size_t cell = kFirstSegmentCell; cell < kMemoryCells; ++cell) {
        const auto& placed = program.cells[cell];
        if (!placed) continue;
        if (cell != next) text += "\nSA " + std::to_string(cell) + "\n";
        text += Commented(OctalWord(placed->word), cell, placed->text);
        next = cell + 1;
    }
    return text;
}

std::string ListingText(const AssembledProgram& program, std::string_view text) {
    const std::string_view source = SourceBody(text);
    // Indexed by line number counted from 1, so entry 0 stays unused by the loop below. The cells
    // of a line are in ascending order, because the outer loop visits them so.
    std::vector<std::vector<std::size_t>> cellsOfLine;  // only up to the last line that placed a word
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        if (!program.cells[cell]) continue;
        const std::size_t line = program.cells[cell]->line;
        if (cellsOfLine.size() <= line) cellsOfLine.resize(line + 1);
        cellsOfLine[line].push_back(cell);
    }
    const std::string blank(CellLine(0, 0).size(), ' ');
    std::string listing;
    const auto add = [&listing](std::string line) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        listing += line + "\n";
    };
    std::size_t begin = 0;
    // A newline at the very end leaves begin at the size of the source, so it adds no empty line
    // to the listing.
    for (std::size_t number = 1; begin < source.size(); ++number) {
        std::size_t end = source.find('\n', begin);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        begin = end + 1;
        // A line after the last one that placed a word lies outside the table and is treated like
        // one without cells.
        const auto* cells = number < cellsOfLine.size() ? &cellsOfLine[number] : nullptr;
        if (!cells || cells->empty()) {
            add(blank + Printable(line));
            continue;
        }
        // A line that gave cells 20 to 22 takes three lines of the listing, with its text beside
        // 20 only.
        for (std::size_t i = 0; i < cells->size(); ++i) {
            const std::size_t cell = (*cells)[i];
            add(CellLine(cell, program.cells[cell]->word) + (i == 0 ? Printable(line) : ""));
        }
    }
    return listing;
}

}  // namespace vorn
