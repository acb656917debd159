/*
 * Turns a test file back into assembler source. The file is loaded into two machines with opposite
 * contents, and what both agree on afterwards becomes the image. From the image a writer first
 * follows the program's flow to tell code from data, then labels the cells that the code refers
 * to, and prints last, because a line may name a label that stands further down. Each pass reads
 * the tables filled by the one before, so their order matters.
 */
#include "core/asm/test_file_source.h"

#include <vector>

#include "core/asm/base_choice.h"
#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/asm/source_text.h"
#include "core/asm/test_file_writer.h"
#include "core/loader/load_report.h"
#include "core/loader/test_file_loader.h"
#include "core/machine/operations.h"
#include "core/machine/registers.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

constexpr std::size_t kFirstSegmentCell = 8;  // the loader's lowest segment address

// What the made-up label of a cell says of it, in the order of precedence.
enum class LabelKind { kNone, kData, kJump, kCall, kStart };

// Holds the image by reference, so the image must outlive the writer. The text is appended to a
// member and the tables are never cleared, so one writer serves for one call of Write.
class SourceWriter {
public:
    explicit SourceWriter(const LoadedImage& image) : image_(image) {}

    std::string Write();

private:
    // A cell the image does not write reads as 0, as it would in a fresh machine. Only the low
    // eight bits count in addresses: a word of 291 gives 35.
    std::uint8_t LowByte(unsigned cell) const {
        return static_cast<std::uint8_t>(image_.cells[cell].value_or(0));
    }
    void Trace();
    void Mark(std::uint8_t cell, LabelKind kind);
    std::optional<OperandAim> Aim(std::uint16_t word) const;
    std::optional<std::uint8_t> Address(std::uint16_t word) const;
    std::string Name(std::uint8_t cell) const;
    std::string InstructionLine(unsigned cell, std::uint16_t word) const;
    bool PlainData(unsigned cell) const { return plainData_[cell]; }
    std::string DataLine(unsigned cell) const;
    void Line(const std::string& label, const std::string& statement, const std::string& comment);

    const LoadedImage& image_;
    std::array<bool, kMemoryCells> code_{};
    std::array<LabelKind, kMemoryCells> labels_{};
    std::array<bool, kMemoryCells> plainData_{};  // an operand cell, or a word after one
    // An entry stays empty for a base cell that the image does not write, and Aim then gives no
    // address for words that use it.
    BaseValues bases_{};                          // as the written source declares them
    std::string text_;
};

// A label is only ever raised in precedence, so the order of the calls does not matter: a cell
// marked as a jump target and as a call target ends as kCall either way. A cell without a word
// gets no label, since no line would be printed to define it.
void SourceWriter::Mark(std::uint8_t cell, LabelKind kind) {
    if (image_.cells[cell] && kind > labels_[cell]) labels_[cell] = kind;
}

// What the address form writes for word: without an index cell the address
// that the machine reaches, M[B] + M[0] + D; with one M[B] + D, indexed.
std::optional<OperandAim> SourceWriter::Aim(std::uint16_t word) const {
    const auto base = bases_[BaseField(word)];
    if (!base) return std::nullopt;
    const unsigned index = IndexField(word);
    // The index cell's content is left out here because the index is written separately in the
    // source. The cast wraps the sum to eight bits, so 260 becomes 4.
    if (index != 0) return OperandAim{static_cast<std::uint8_t>(*base + Displacement(word)), index};
    // Write sets bases_[0] before anything asks for an aim, so this dereference relies on that
    // order.
    return OperandAim{static_cast<std::uint8_t>(*base + *bases_[0] + Displacement(word)), std::nullopt};
}

std::optional<std::uint8_t> SourceWriter::Address(std::uint16_t word) const {
    const auto aim = Aim(word);
    return aim ? std::optional(aim->address) : std::nullopt;
}

// Follows the program from its start through every branch, with the base and
// index cells as loaded; base cells stay data. A file without a start address
// leaves SAK as it was: the program is taken to start at cell 0 (a fresh
// machine) or at its first word from cell 8 on.
void SourceWriter::Trace() {
    std::vector<std::uint8_t> pending{image_.start.value_or(0)};
    if (!image_.start) {
        for (std::size_t cell = kFirstSegmentCell; cell < kMemoryCells; ++cell) {
            if (image_.cells[cell]) {
                pending.push_back(static_cast<std::uint8_t>(cell));
                break;
            }
        }
    }
    while (!pending.empty()) {
        const std::uint8_t cell = pending.back();
        pending.pop_back();
        // The test of code_ ends loops in the program: a cell is followed once. Empty cells and
        // the base cells after cell 0 end a path, too.
        if (code_[cell] || !image_.cells[cell] || (cell > 0 && cell < kBaseCellCount)) continue;
        code_[cell] = true;
        const std::uint16_t word = *image_.cells[cell];
        const OperationInfo& operation = OperationOf(word);
        // After cell 255 the next cell is 0, by the wrap of the cast.
        const auto next = static_cast<std::uint8_t>(cell + 1);
        // Unlike Aim, this adds the index cell as loaded, because the walk needs the cell really
        // reached. With an index field of 0 the added cell is M[0]. For M[2] = 100, M[0] = 0, base
        // field 2, index field 0 and displacement 5 the target is 105.
        const auto target = static_cast<std::uint8_t>(LowByte(BaseField(word)) + LowByte(IndexField(word)) +
                                                      Displacement(word));
        if (operation.fallsThrough) pending.push_back(next);
        if (operation.operand == OperandKind::kTarget) pending.push_back(target);
    }
}

// The cell number in the name keeps labels of different cells apart: a jump target at 40 is L40, a
// data cell there V40. A cell without a label is written as its plain number, so the result can
// stand as an operand in either case.
std::string SourceWriter::Name(std::uint8_t cell) const {
    switch (labels_[cell]) {
        case LabelKind::kStart:
            return "START";
        case LabelKind::kCall:
            return "S" + std::to_string(cell);
        case LabelKind::kJump:
            return "L" + std::to_string(cell);
        case LabelKind::kData:
            return "V" + std::to_string(cell);
        case LabelKind::kNone:
            break;
    }
    return std::to_string(cell);
}

// The instruction by name, with the address form wherever the assembler
// would choose this word's B, X and D itself. In cell 0 the fields are named
// directly: the word's low byte is M[0], which every other word depends on.
std::string SourceWriter::InstructionLine(unsigned cell, std::uint16_t word) const {
    const OperationInfo& operation = OperationOf(word);
    if (operation.operand == OperandKind::kNone) return InstructionText(word);
    std::string text(operation.mnemonic);
    text += ' ';
    // A register bit that is set in an operation that takes no register is written out as well, so
    // that the bit is not lost from the source.
    if (TakesRegister(operation) || RegisterBit(word))
        text += std::string(SelectedRegister(RegisterBit(word)).text) + ", ";
    const auto aim = Aim(word);
    const auto choice = aim && cell != 0 ? ChooseFields(bases_, *aim) : std::nullopt;
    // An empty choice is unequal to any fields, so cell 0, an undeclared base and an address with
    // no choice all end in the bracket form, which names B, X and D in this order. Past this test
    // aim is known to hold a value.
    if (choice != FieldChoice{BaseField(word), IndexField(word), Displacement(word)})
        return text + "[" + std::to_string(BaseField(word)) + ", " + std::to_string(IndexField(word)) + ", " +
               std::to_string(Displacement(word)) + "]";
    text += Name(aim->address);
    if (IndexField(word) != 0) text += "(" + std::to_string(IndexField(word)) + ")";
    return text;
}

std::string SourceWriter::DataLine(unsigned cell) const {
    const std::uint16_t word = *image_.cells[cell];
    // The cast to Word prints the bits as the machine's own number type; the octal form below
    // shows the bare pattern instead.
    if (PlainData(cell)) return ".WORD " + std::to_string(static_cast<Word>(word));
    return ".WORD 0o" + OctalWord(word);
}

void SourceWriter::Line(const std::string& label, const std::string& statement, const std::string& comment) {
    std::string line = label.empty() ? std::string() : label + ":";
    // The statement starts at column 8, or one blank after a longer label. "START:" has 6
    // characters and is padded to 8.
    line.resize(std::max<std::size_t>(line.size() + 1, 8), ' ');
    line += statement;
    if (!comment.empty()) {
        // The comment starts at column 32, or two blanks after a longer statement: a line of 38
        // characters is padded to 40.
        line.resize(std::max<std::size_t>(line.size() + 2, 32), ' ');
        line += "; " + comment;
    }
    text_ += line + "\n";
}

// The bases must be set before the labels, since Address reads them, and Trace must run before the
// loop over code_. The plain data follows from both the code and the labels, and printing needs
// all of these tables.
std::string SourceWriter::Write() {
    for (unsigned cell = 1; cell < kBaseCellCount; ++cell)
        if (image_.cells[cell]) bases_[cell] = LowByte(cell);
    // Cell 0 has a base value even when the image leaves it empty, namely 0.
    bases_[0] = LowByte(0);
    Trace();
    for (unsigned cell = 0; cell < kMemoryCells; ++cell) {
        if (!code_[cell]) continue;
        const std::uint16_t word = *image_.cells[cell];
        const OperationInfo& operation = OperationOf(word);
        // For an indexed operand this is the address before the index is added, so the label falls
        // on the cell that the index counts from.
        const auto address = Address(word);
        if (!address) continue;
        if (operation.operand == OperandKind::kCell) Mark(*address, LabelKind::kData);
        if (operation.operation == Operation::kCall) Mark(*address, LabelKind::kCall);
        if (operation.operand == OperandKind::kTarget && operation.operation != Operation::kCall)
            Mark(*address, LabelKind::kJump);
    }
    if (image_.start) Mark(*image_.start, LabelKind::kStart);
    // A base cell often points at data, so the cell it names gets a label that .BASE can use. The
    // kind is the lowest one and does not displace a jump, call or start label.
    for (unsigned cell = 1; cell < kBaseCellCount; ++cell)
        if (image_.cells[cell] && *image_.cells[cell] < kMemoryCells)
            Mark(static_cast<std::uint8_t>(*image_.cells[cell]), LabelKind::kData);

    // The cells must be taken in ascending order, as each looks at the one before it. If 40 is
    // labelled as data and 41 and 42 are unlabelled data words, all three are plain; an empty cell
    // 43 ends the run.
    for (unsigned cell = 0; cell < kMemoryCells; ++cell)
        plainData_[cell] = image_.cells[cell] && !code_[cell] &&
                           (labels_[cell] == LabelKind::kData || (cell > 0 && plainData_[cell - 1]));

    for (const std::string& line : image_.header) text_ += ";" + Printable(line) + "\n";
    if (!image_.header.empty()) text_ += "\n";
    // The base cells get no line of their own in the loop over the cells below, so a label for one
    // of them has to be defined here.
    for (unsigned cell = 1; cell < kBaseCellCount; ++cell)
        if (image_.cells[cell] && labels_[cell] != LabelKind::kNone)
            Line({}, ".EQU " + Name(static_cast<std::uint8_t>(cell)) + ", " + std::to_string(cell), {});
    for (unsigned cell = 1; cell < kBaseCellCount; ++cell) {
        if (!image_.cells[cell]) continue;
        // The whole word is used, not its low byte as in bases_, so that high bits in a base cell
        // are kept.
        const std::uint16_t value = *image_.cells[cell];
        // A value of 40 with the label V40 is shown as V40. Values beyond the memory, below
        // kBaseCellCount or without a label stay numbers.
        const std::string shown =
            value < kMemoryCells && labels_[value] != LabelKind::kNone && value >= kBaseCellCount
                ? Name(static_cast<std::uint8_t>(value))
                : std::to_string(value);
        Line({}, ".BASE " + std::to_string(cell) + ", " + shown, {});
    }
    if (image_.start) Line({}, ".START " + Name(*image_.start), {});
    // The cell that would continue the current run. It is empty at first and so unequal to any
    // cell, which gives the first word its .ORG: words in cells 0, 8, 9 and 20 get .ORG 0, .ORG 8
    // and .ORG 20.
    std::optional<unsigned> next;
    for (unsigned cell = 0; cell < kMemoryCells; ++cell) {
        if (!image_.cells[cell] || (cell > 0 && cell < kBaseCellCount)) continue;
        if (next != cell) {
            text_ += "\n";
            Line({}, ".ORG " + std::to_string(cell), {});
        }
        next = cell + 1;
        const std::uint16_t word = *image_.cells[cell];
        const std::string label =
            labels_[cell] == LabelKind::kNone ? std::string() : Name(static_cast<std::uint8_t>(cell));
        const std::string octal = std::to_string(cell) + ": " + OctalWord(word);
        // A data word outside the plain runs also shows in its comment how it would read as an
        // instruction, for a reader who doubts that it is data.
        if (code_[cell])
            Line(label, InstructionLine(cell, word), octal);
        else
            Line(label, DataLine(cell),
                 PlainData(cell) ? octal : octal + " " + InstructionText(word, LowByte(0)));
    }
    return text_;
}

// Reads the lines from the top as long as they begin with "#", and returns them without that sign.
// A file that cannot be read gives an empty list, not an error.
std::vector<std::string> LeadingComments(const std::string& fileName) {
    std::string failure;
    const auto text = ReadWholeFile(fileName, failure);
    std::vector<std::string> header;
    if (!text) return header;
    std::size_t begin = 0;
    while (begin < text->size() && (*text)[begin] == '#') {
        std::size_t end = text->find('\n', begin);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(begin + 1, end - begin - 1);
        // The carriage return has to go before the comparison below, or the mark would not be
        // recognised in a file with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The assembler's own mark comes again with the next assembly.
        if (begin != 0 || "#" + line != kAssembledMark) header.push_back(std::move(line));
        begin = end + 1;
    }
    return header;
}

}  // namespace

std::optional<LoadedImage> LoadImage(const std::string& fileName, std::string& failure) {
    // The loader only writes: a cell or SAK that two machines, one all 0 and
    // one all 1s, end up holding alike is one the file writes.
    MachineState zeros, ones;
    ones.Memory.fill(-1);
    ones.SAK = 1;
    // The text is tested below to decide whether the load succeeded, so a message left by the
    // caller must not remain in it.
    failure.clear();
    LoadReport report;
    const LoaderHooks hooks = report.Hooks();
    try {
        LoadTestFile(zeros, fileName, hooks);
        // The second load runs only after a clean first one, so an error is not reported twice.
        if (!report.Failed()) LoadTestFile(ones, fileName, hooks);
        if (report.Failed()) failure = report.TextAt(fileName);
    } catch (const TestFileReadError& error) {
        failure = error.what();
    }
    if (!failure.empty()) return std::nullopt;
    LoadedImage image;
    // A cell the file sets to 0 holds 0 in both machines and is kept; an untouched cell holds 0 in
    // one and -1 in the other and stays empty.
    for (unsigned cell = 0; cell < kMemoryCells; ++cell)
        if (zeros.Memory[cell] == ones.Memory[cell]) image.cells[cell] = Pattern(zeros.Memory[cell]);
    if (zeros.SAK == ones.SAK) image.start = zeros.SAK;
    image.header = LeadingComments(fileName);
    return image;
}

std::string SourceFromImage(const LoadedImage& image) {
    return SourceWriter(image).Write();
}

bool DisassembleFile(const std::string& input, const std::string& output, std::string& failure) {
    const auto image = LoadImage(input, failure);
    // When the load fails, the && keeps the output file from being touched, and failure already
    // holds the reason.
    return image && WriteFileWhole(output, SourceFromImage(*image), failure);
}

}  // namespace vorn
