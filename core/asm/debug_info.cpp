/*
 * Turns an assembled program into a line-based, TAB-separated text and back, so that words and
 * labels can be traced to source lines. DebugInfoOf collects the data and DebugInfoText writes it;
 * ReadDebugInfo splits the text into lines and hands each to ReadLine, which fills the same
 * DebugInfo or refuses the line. The writer and ReadLine must agree on field order and on octal
 * words. DebugInfoMatches then tells whether the information belongs to a given memory image.
 */
#include "core/asm/debug_info.h"

#include <charconv>

namespace vorn {
namespace {

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    // With <= a trailing TAB still yields its empty last field: "source\t" gives two fields. An
    // empty line gives one, so f[0] exists for any line.
    while (begin <= line.size()) {
        const std::size_t end = std::min(line.find('\t', begin), line.size());
        fields.push_back(line.substr(begin, end - begin));
        begin = end + 1;
    }
    return fields;
}

template <typename T>
bool Number(std::string_view text, T& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole field must be digits: "12x" stops before the end and is refused, as is a value too
    // large for T.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Reads one line; false when it is not one of the three kinds.
bool ReadLine(std::string_view line, DebugInfo& info) {
    const std::vector<std::string_view> f = Fields(line);
    unsigned cell = 0;
    std::size_t number = 0;
    if (f[0] == "source" && f.size() == 2) {
        info.source = std::string(f[1]);
        return true;
    }
    // The cell is read as unsigned and checked against kMemoryCells before the cast, so a large
    // number is refused, not wrapped to another cell.
    if (f[0] == "label" && f.size() == 4 && !f[1].empty() && Number(f[2], cell) && cell < kMemoryCells &&
        Number(f[3], number)) {
        info.labels.push_back({std::string(f[1]), static_cast<std::uint8_t>(cell), number});
        return true;
    }
    std::uint16_t word = 0;
    // Six octal digits can exceed 16 bits: "177777" is 65535 and is accepted, "200000" is refused
    // by Number. A repeated cell line replaces the earlier one.
    if (f[0] == "cell" && f.size() == 4 && Number(f[1], cell) && cell < kMemoryCells && f[2].size() == 6 &&
        Number(f[2], word, 8) && Number(f[3], number)) {
        info.cells[cell] = DebugCell{word, number};
        return true;
    }
    return false;
}

}  // namespace

DebugInfo DebugInfoOf(const AssembledProgram& program, const std::string& sourceName) {
    DebugInfo info;
    info.source = sourceName;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (const auto& placed = program.cells[cell])
            info.cells[cell] = DebugCell{placed->word, placed->line};
    info.labels = program.labels;
    return info;
}

std::string DebugInfoText(const DebugInfo& info) {
    std::string text =
        "; vorn-asm: метки и строки исходного текста тестового файла рядом\n"
        "; source ИМЯ | label ИМЯ ЯЧЕЙКА СТРОКА | cell ЯЧЕЙКА СЛОВО СТРОКА\n";
    text += "source\t" + info.source + '\n';
    for (const ProgramLabel& label : info.labels)
        text += "label\t" + label.name + '\t' + std::to_string(label.cell) + '\t' +
                std::to_string(label.line) + '\n';
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        if (!info.cells[cell]) continue;
        char word[8];
        std::snprintf(word, sizeof word, "%06o", static_cast<unsigned>(info.cells[cell]->word));
        text += "cell\t" + std::to_string(cell) + '\t' + word + '\t' +
                std::to_string(info.cells[cell]->line) + '\n';
    }
    return text;
}

std::optional<DebugInfo> ReadDebugInfo(std::string_view text, std::string& problem) {
    DebugInfo info;
    std::size_t begin = 0;
    std::size_t number = 0;
    while (begin < text.size()) {
        std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        // Counts comments and blank lines too, so the number in problem is the line's place in the
        // text.
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with(';')) continue;
        if (!ReadLine(line, info)) {
            problem = "строка " + std::to_string(number) + ": не строка source, label или cell";
            return std::nullopt;
        }
    }
    return info;
}

bool DebugInfoMatches(const DebugInfo& info,
                      const std::array<std::optional<std::uint16_t>, kMemoryCells>& cells) {
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        if (info.cells[cell].has_value() != cells[cell].has_value()) return false;
        // The check above makes both sides present or both empty, so testing one is enough before
        // reading both.
        if (cells[cell] && info.cells[cell]->word != *cells[cell]) return false;
    }
    return true;
}

CellNames NamesOfCells(const std::vector<ProgramLabel>& labels) {
    CellNames names;
    for (const ProgramLabel& label : labels)
        if (names[label.cell].empty()) names[label.cell] = label.name;
    return names;
}

}  // namespace vorn
