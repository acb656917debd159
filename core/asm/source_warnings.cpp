/*
 * Looks through an assembled program for things that are allowed but probably not meant, and
 * returns them as warnings in source order. ProgramWarnings makes a Warnings object for one call
 * of Find. Find first gathers the cells that stores fill, then checks each instruction site
 * against the program's words, the known base values and that set. The object holds references to
 * its inputs, so they must outlive it.
 */
#include "core/asm/source_warnings.h"

#include <algorithm>
#include <bitset>
#include <string>

#include "core/machine/operations.h"

namespace vorn {
namespace {

constexpr unsigned kLoad = CodeOf(Operation::kLoad);
constexpr unsigned kStore = CodeOf(Operation::kStore);

std::string Name(unsigned code) {
    return std::string(kOperations[code].mnemonic);
}

// A site whose cell holds nothing reads as word 0.
std::uint16_t WordOf(const AssembledProgram& program, const InstructionSite& site) {
    return program.cells[site.cell] ? program.cells[site.cell]->word : 0;
}

bool HasOperand(unsigned code) {
    return kOperations[code].operand != OperandKind::kNone;
}

// The cell an instruction addresses when its index adds nothing and its base
// value is known.
std::optional<std::uint8_t> FixedAddress(std::uint16_t word, const BaseValues& bases) {
    const auto& base = bases[BaseField(word)];
    if (IndexField(word) != 0 || !base) return std::nullopt;
    // The sum is cut to 8 bits, so addresses wrap round: 250 + 10 = 260 gives cell 4.
    return static_cast<std::uint8_t>(*base + Displacement(word));
}

class Warnings {
public:
    Warnings(const AssembledProgram& program, const BaseValues& bases,
             const std::vector<InstructionSite>& sites)
        : program_(program), bases_(bases), sites_(sites) {}

    std::vector<SourceError> Find() {
        // Also guards the front() on the next line.
        if (sites_.empty()) return {};
        if (!program_.start) Add(sites_.front().line, 1, NoStartText());
        // Must come before the loop: a store further down the program also counts as filling a
        // cell, and checking as the sites go by would warn too early.
        NoteStores();
        for (std::size_t i = 0; i < sites_.size(); ++i) {
            if (i > 0) ConditionalJump(sites_[i - 1], sites_[i]);
            StoreIntoCellZero(sites_[i]);
            FieldCells(sites_[i]);
        }
        // The checks add their findings site by site and at differing columns, so they are sorted
        // at the end; those at the same place keep the order they were found in.
        std::stable_sort(found_.begin(), found_.end(), [](const SourceError& a, const SourceError& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return std::move(found_);
    }

private:
    static std::string NoStartText() {
        return "нет .START: пусковой адрес не задан, и после загрузки SAK останется, каким был; "
               "укажите первую команду, например .START НАЧАЛО";
    }

    void Add(std::size_t line, std::size_t column, std::string message) {
        found_.push_back(SourceError{line, column, std::move(message)});
    }

    // The cells that a store with a fixed address gives a value as it runs.
    void NoteStores() {
        for (const InstructionSite& site : sites_) {
            if (site.code != kStore) continue;
            // Stores whose address is not known beforehand are left out, so a cell that only they
            // fill can still be warned about.
            if (const auto cell = FixedAddress(WordOf(program_, site), bases_)) stored_.set(*cell);
        }
    }

    void ConditionalJump(const InstructionSite& before, const InstructionSite& jump) {
        // A jump with a label may be reached from elsewhere with flags set on purpose, so it is
        // left alone.
        if (kOperations[jump.code].condition == 0 || jump.labelled) return;
        // The two must be neighbours in memory and not just in the list of sites: cells 10 and 11
        // qualify, 10 and 20 do not.
        if (before.cell + 1 != jump.cell || (before.code != kLoad && before.code != kStore)) return;
        Add(jump.line, jump.column,
            Name(jump.code) + " сразу после " + Name(before.code) + ": " + Name(before.code) +
                " флагов не меняет, и переход смотрит на флаги более ранней команды; чтобы проверить "
                "число, сначала задайте флаги (ADD, SUB или OR)");
    }

    void StoreIntoCellZero(const InstructionSite& site) {
        if (site.code != kStore) return;
        const auto cell = FixedAddress(WordOf(program_, site), bases_);
        // Checks the computed address, so a base and displacement that wrap round to 0 are caught
        // too.
        if (cell && *cell == 0)
            Add(site.line, site.operandColumn,
                "ST в ячейку 0: в ячейку 0 машина не пишет, и слово не сохранится");
    }

    // An index or base cell (1 to 7) that neither a word of the program nor
    // a store fills holds whatever the last program left there.
    void FieldCells(const InstructionSite& site) {
        // Without an operand, the word's index and base bits name no cells.
        if (!HasOperand(site.code)) return;
        const std::uint16_t word = WordOf(program_, site);
        FieldCell(site, IndexField(word), "индексная");
        FieldCell(site, BaseField(word), "базовая");
    }

    void FieldCell(const InstructionSite& site, unsigned cell, const char* what) {
        // Cell 0 in a field means that none is used. warned_ keeps it to one warning per cell, at
        // the first site that uses it, however many follow and whether as index or base.
        if (cell == 0 || program_.cells[cell] || stored_.test(cell) || warned_.test(cell)) return;
        warned_.set(cell);
        Add(site.line, site.operandColumn,
            std::string(what) + " ячейка " + std::to_string(cell) +
                " не получает значения в программе и хранит то, что осталось от прежней; задайте его "
                "(.BASE " +
                std::to_string(cell) + ", ЗНАЧЕНИЕ или ST)");
    }

    const AssembledProgram& program_;
    const BaseValues& bases_;
    const std::vector<InstructionSite>& sites_;
    std::bitset<kMemoryCells> stored_;
    std::bitset<kMemoryCells> warned_;
    std::vector<SourceError> found_;
};

}  // namespace

std::vector<SourceError> ProgramWarnings(const AssembledProgram& program, const BaseValues& bases,
                                         const std::vector<InstructionSite>& sites) {
    return Warnings(program, bases, sites).Find();
}

}  // namespace vorn
