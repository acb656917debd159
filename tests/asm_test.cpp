// The assembler: the language, its errors, the test files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/asm/assembler.h"
#include "core/asm/source_colouring.h"
#include "core/asm/source_messages.h"
#include "core/asm/test_file_writer.h"
#include "core/loader/test_file_reader.h"
#include "core/machine/operations.h"
#include "core/text/instruction_text.h"
#include "tests/support/case_names.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/operand_reach.h"

namespace vorn {
namespace {

using test_support::ChunkedSource;

struct Assembled {
    AssemblyResult result;
    std::vector<SourceError> errors;
};

Assembled AssembleText(std::string_view source) {
    Assembled assembled;
    assembled.result = Assemble(source, [&](const SourceError& e) { assembled.errors.push_back(e); });
    return assembled;
}

// The word that a source puts into cell, failing the test on any error.
std::uint16_t WordAt(std::string_view source, std::size_t cell) {
    const Assembled a = AssembleText(source);
    if (!a.result.program || !a.result.program->cells[cell]) {
        ADD_FAILURE() << source << (a.errors.empty() ? "" : "\n" + a.errors[0].message);
        return 0;
    }
    return a.result.program->cells[cell]->word;
}

// A test file's text loaded into a fresh machine; a load that shows any
// message fails the test.
MachineState Loaded(const std::string& text) {
    MachineState state;
    std::string error;
    ChunkedSource source(text, 4096);
    const LoaderHooks hooks{[&error](const std::string& message) { error += message; }, {}, {}};
    EXPECT_TRUE(ReadTestFile(state, source, hooks)) << error << "\n" << text;
    return state;
}

// The test file of a program loads exactly its words, and SAK from .START.
void ExpectLoadsAsAssembled(const AssembledProgram& program) {
    const MachineState state = Loaded(TestFileText(program));
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        EXPECT_EQ(Pattern(state.Memory[cell]), program.cells[cell] ? program.cells[cell]->word : 0)
            << "cell " << cell;
    EXPECT_EQ(state.SAK, program.start.value_or(0));
}

TEST(AssemblerRoundTrip, TheTextOfEveryWordAssemblesToThatWord) {
    // Also after a word in cell 0, which the texts of B = 0 operands read.
    for (const unsigned cellZero : {0U, 5U, 255U}) {
        const std::string head =
            cellZero == 0 ? ".ORG 8\n" : ".WORD " + std::to_string(cellZero) + "\n.ORG 8\n";
        int failures = 0;
        for (unsigned w = 0; w <= 0xFFFF && failures < 5; ++w) {
            const auto word = static_cast<std::uint16_t>(w);
            const std::string source =
                head + InstructionText(word, static_cast<std::uint8_t>(cellZero)) + "\n";
            const Assembled a = AssembleText(source);
            const bool same =
                a.result.program && a.result.program->cells[8] && a.result.program->cells[8]->word == word;
            if (!same) ++failures;
            EXPECT_TRUE(same) << source << (a.errors.empty() ? "" : a.errors[0].message);
        }
    }
}

struct WordCase {
    const char* source;
    std::uint16_t word;  // of cell 16
};

class AssemblerWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(AssemblerWords, GivesTheWord) {
    EXPECT_EQ(WordAt(std::string(".ORG 16\n") + GetParam().source, 16), GetParam().word) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Language, AssemblerWords,
    ::testing::Values(
        WordCase{"ld r2, 2", 0'014'002}, WordCase{"St R2, [1, 2, 3]", 0'024'503}, WordCase{"HLT", 0},
        WordCase{"RET", 0'130'000}, WordCase{"jmp 17 ; comment", 0'140'021},
        WordCase{"JMP R2, 17", 0'144'021}, WordCase{"JMP R1, 17", 0'140'021}, WordCase{"HLT R2", 0'004'000},
        WordCase{"HLT R2, [7, 7, 31]", 0'007'777}, WordCase{"SHL R1, 8", 0'110'010},
        WordCase{"SHR R2, 0x1F", 0'104'037}, WordCase{"ADD R1, 1(2)", 0'030'101},
        WordCase{".WORD -1", 0xFFFF}, WordCase{".WORD 65535", 0xFFFF}, WordCase{".WORD -32768", 0x8000},
        WordCase{".WORD 0o177777", 0xFFFF}, WordCase{".WORD 0b101", 5}, WordCase{".WORD 010", 10},
        WordCase{".WORD 0X1f", 31}, WordCase{".WORD X+2\nX:", 19}, WordCase{"X: .WORD X-Y\nY:", 0xFFFF},
        WordCase{".EQU N, 5\n.WORD -N+1", 0xFFFC}, WordCase{"A: B: .WORD B", 16},
        // The address form: cell 0 while it reaches, else the base with the
        // smallest displacement, the lower cell on a tie.
        WordCase{".BASE 2, 0\nLD R1, 2", 0'010'002}, WordCase{".BASE 5, 10\nSHL R1, 12", 0'110'014},
        WordCase{".BASE 1, 48\nLD R1, 50", 0'010'402},
        WordCase{".BASE 1, 48\n.BASE 2, 49\nLD R1, 50", 0'011'001},
        WordCase{".BASE 1, 48\n.BASE 2, 48\nLD R1, 50", 0'010'402},
        WordCase{".BASE 6, 250\nLD R1, 3", 0'010'003},
        WordCase{".ORG 0\nHLT\n.BASE 6, 250\n.ORG 16\nLD R1, 3", 0'010'003},      // HLT leaves M[0] = 0
        WordCase{".ORG 0\n.WORD 5\n.BASE 6, 250\n.ORG 16\nLD R1, 3", 0'013'004},  // 250 + 5 + 4 wraps
        WordCase{".BASE 6, 250\n.BASE 7, 30\nLD R1, 40", 0'013'412},
        WordCase{".BASE 1, 0x1F30\nLD R1, 50", 0'010'402},  // only the low byte counts
        WordCase{".BASE 1, ARRAY\nADD R1, ARRAY(2)\n.ORG 100\nARRAY:", 0'030'500}),
    test_support::NamedBy([](const WordCase& c) { return std::string(c.source); }));

TEST(AssemblerBases, DeclaredValuesServeAnywhereInTheSource) {
    // The base is declared after its use and takes a label defined after both.
    EXPECT_EQ(WordAt(".ORG 16\nLD R1, TABLE+3\n.BASE 4, TABLE\n.ORG 200\nTABLE: .WORD 0", 16), 0'012'003);
}

// The machine adds M[0] to every operand whose index cell is 0: with a word
// in cell 0, B = X = 0 reaches 2 * M[0] + D.
struct CellZeroCase {
    const char* source;  // after ".WORD v" in cell 0 and ".ORG 16"
    unsigned cellZero;   // v
    std::uint16_t word;  // of cell 16
};

class AssemblerCellZero : public ::testing::TestWithParam<CellZeroCase> {};

TEST_P(AssemblerCellZero, TheMachineReachesTheNamedCell) {
    const std::string source =
        ".WORD " + std::to_string(GetParam().cellZero) + "\n.ORG 16\n" + GetParam().source + "\n";
    const Assembled a = AssembleText(source);
    ASSERT_TRUE(a.result.program) << source << a.errors[0].message;
    EXPECT_EQ(a.result.program->cells[16]->word, GetParam().word) << source;
    EXPECT_EQ(test_support::OperandMissed(*a.result.program), std::nullopt) << source;
}

INSTANTIATE_TEST_SUITE_P(
    Operands, AssemblerCellZero,
    ::testing::Values(CellZeroCase{"JMP 24", 5, 0'140'016},                     // 5 + 5 + 14
                      CellZeroCase{"JMP 24", 1, 0'140'026},                     // 1 + 1 + 22
                      CellZeroCase{"JMP 0", 255, 0'140'002},                    // 255 + 255 + 2, modulo 256
                      CellZeroCase{"SHL R1, 210", 100, 0'110'012},              // a count: 100 + 100 + 10
                      CellZeroCase{"LD R1, 30(3)", 5, 0'010'171},               // indexed: 5 + 25, then M[3]
                      CellZeroCase{".BASE 3, 40\nLD R1, 45", 5, 0'011'400},     // 40 + 5 + 0
                      CellZeroCase{".BASE 3, 40\nLD R1, 45(2)", 5, 0'011'505},  // 40 + 5, then M[2]
                      CellZeroCase{".BASE 1, 150\nJMP 5", 100, 0'140'413},      // 150 + 100 + 11
                      CellZeroCase{".BASE 1, 20\n.BASE 2, 30\nJMP 60", 100, 0'141'100}),
    test_support::NamedBy([](const CellZeroCase& c) {
        return std::string(c.source) + " M0 " + std::to_string(c.cellZero);
    }));  // only M[2] + M[2] + 0

TEST(AssemblerCellZero, AnInstructionInCellZeroTakesItsOwnLowByteIntoAccount) {
    // JMP 40 at cell 0: D = 10 makes M[0] = 10 and 10 + 10 + 10 = 30; only
    // a word whose low byte is itself, with base cell 1, gets there.
    for (const char* source :
         {"JMP 30\n.ORG 16\nLD R1, 40", ".BASE 1, 40\n.ORG 0\nJMP 40\n.ORG 16\nLD R1, 60", "HLT\nLD R1, 3"}) {
        const Assembled a = AssembleText(source);
        ASSERT_TRUE(a.result.program) << source << a.errors[0].message;
        EXPECT_EQ(test_support::OperandMissed(*a.result.program), std::nullopt) << source;
    }
}

// Random programs over random cells 0 to 7: every operand that assembles
// reaches its cell on the machine; one that is refused could not have: no
// known B and X with some D get there.
class RandomOperands {
public:
    explicit RandomOperands(std::uint32_t seed) : random_(seed) {}

    std::string Source() {
        cells_ = {};
        aims_.clear();
        std::string source;
        const unsigned zero = Pick(4);
        if (zero == 1) cells_[0] = Pick(256), source += ".WORD " + std::to_string(*cells_[0]) + "\n";
        if (zero == 2) source += Operation() + "\n";  // an instruction in cell 0: not predicted
        if (zero != 2 && !cells_[0]) cells_[0] = 0;
        for (unsigned cell = 1; cell < 8; ++cell)
            if (Pick(3) == 0)
                cells_[cell] = Pick(256),
                source += ".BASE " + std::to_string(cell) + ", " + std::to_string(*cells_[cell]) + "\n";
        source += ".ORG 16\n";
        const std::size_t first =
            static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) + 1;
        for (std::size_t line = first; line < first + 4; ++line) {
            aims_[line] = OperandAim{NearSomeCell(), std::nullopt};
            if (Pick(3) == 0) aims_[line].index = 1 + Pick(7);
            source += Operation(aims_[line]) + "\n";
        }
        return source;
    }

    // Whether the words of cells 0 to 7 are known: not with an instruction in cell 0.
    bool Predicted() const { return cells_[0].has_value(); }

    // Whether some known B and X with a D of 0 to 31 reach the aim of line.
    bool Reachable(std::size_t line) const {
        const OperandAim& aim = aims_.at(line);
        for (unsigned b = 0; b < 8; ++b)
            for (unsigned x = 0; x < 8; ++x) {
                if (!cells_[b] || (!aim.index && !cells_[x]) || (aim.index && x != 0)) continue;
                const unsigned known = *cells_[b] + (aim.index ? 0U : *cells_[x]);
                if (static_cast<std::uint8_t>(aim.address - known) <= 31) return true;
            }
        return false;
    }

private:
    unsigned Pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

    // Addresses a little above what one or two of the cells hold, so that
    // some are reached and some are not.
    std::uint8_t NearSomeCell() {
        unsigned address = Pick(48);
        for (int term = 0; term < 2; ++term)
            if (const auto& cell = cells_[Pick(8)]; cell && Pick(2) == 0) address += *cell;
        return static_cast<std::uint8_t>(address);
    }

    std::string Operation(const OperandAim& aim = {static_cast<std::uint8_t>(0), std::nullopt}) {
        static const std::array<const char*, 6> kOperations{"LD R1, ", "ST R2, ", "ADD R1, ",
                                                            "JMP ",    "CALL ",   "SHL R2, "};
        std::string text = kOperations[Pick(kOperations.size())] + std::to_string(aim.address);
        if (aim.index) text += "(" + std::to_string(*aim.index) + ")";
        return text;
    }

    std::mt19937 random_;
    BaseValues cells_;
    std::map<std::size_t, OperandAim> aims_;
};

TEST(AssemblerCellZero, RandomProgramsReachEveryNamedCellOrSayWhyNot) {
    RandomOperands programs(15);
    int assembled = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string source = programs.Source();
        const Assembled a = AssembleText(source);
        if (a.result.program) {
            ++assembled;
            ASSERT_EQ(test_support::OperandMissed(*a.result.program), std::nullopt) << source;
            continue;
        }
        ++refused;
        for (const SourceError& error : a.errors) {
            const bool unreachable = error.message.find("не достать") != std::string::npos ||
                                     error.message.starts_with("сдвиг на ");
            ASSERT_TRUE(unreachable) << source << error.message;
            if (programs.Predicted()) {
                ASSERT_FALSE(programs.Reachable(error.line)) << source << error.message;
            }
        }
    }
    EXPECT_GT(assembled, 300);
    EXPECT_GT(refused, 300);
}

struct ErrorCase {
    const char* source;
    std::size_t line, column;
    const char* message;
};

class AssemblerErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssemblerErrors, TellsWhereAndWhat) {
    const Assembled a = AssembleText(GetParam().source);
    EXPECT_FALSE(a.result.program);
    ASSERT_EQ(a.errors.size(), 1U) << GetParam().source;
    EXPECT_EQ(a.result.errorCount, 1U);
    EXPECT_EQ(a.errors[0].line, GetParam().line);
    EXPECT_EQ(a.errors[0].column, GetParam().column);
    EXPECT_EQ(a.errors[0].message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Source, AssemblerErrors,
    ::testing::Values(
        ErrorCase{"FOO R1, 5", 1, 1, "неизвестная команда «FOO»"},
        // The colon is missing only where an operation's name follows.
        ErrorCase{".ORG 8\nLOOP LD R1, 5\n", 2, 1,
                  "неизвестная команда «LOOP» (после метки нужно двоеточие)"},
        ErrorCase{".ORG 8\nloop hlt\n", 2, 1, "неизвестная команда «loop» (после метки нужно двоеточие)"},
        ErrorCase{".ORG 8\nLOOP\n", 2, 1, "неизвестная команда «LOOP»"},
        ErrorCase{".ORG 8\nNOP\n", 2, 1, "неизвестная команда «NOP»"},
        ErrorCase{".ORG 8\nLOOP X\n", 2, 1, "неизвестная команда «LOOP»"},
        ErrorCase{".ORG 8\nLOOP .WORD 5\n", 2, 1, "неизвестная команда «LOOP»"},
        ErrorCase{".ORG 8\nLD R3, 5", 2, 4, "неизвестный регистр «R3»: есть только R1 и R2"},
        ErrorCase{".ORG 8\nLD 5", 2, 4, "ожидается регистр R1 или R2, а стоит «5»"},
        ErrorCase{".ORG 8\nADD R1 5", 2, 8, "ожидается «,», а стоит «5»"},
        ErrorCase{".ORG 8\nADD R1, R2", 2, 9, "регистр «R2» не может стоять на месте адреса или числа"},
        ErrorCase{".ORG 8\nJMP", 2, 4, "ожидается число или имя, а стоит конец строки"},
        ErrorCase{".ORG 8\nHLT 5 6", 2, 7, "лишний текст после оператора: «6»"},
        ErrorCase{".ORG 8\n.FILL 3", 2, 1, "неизвестная директива «.FILL»"},
        ErrorCase{".ORG 8\nLD R1, 256", 2, 8, "адрес 256 вне пределов от 0 до 255"},
        ErrorCase{".ORG 8\nLD R1, -1", 2, 8, "адрес -1 вне пределов от 0 до 255"},
        ErrorCase{".ORG 8\nLD R1, 5(8)", 2, 10, "номер индексной ячейки 8 вне пределов от 0 до 7"},
        ErrorCase{".ORG 8\nLD R1, [1, 2, 32]", 2, 15, "смещение D 32 вне пределов от 0 до 31"},
        ErrorCase{".ORG 8\nLD R1, [8, 0, 0]", 2, 9, "номер базовой ячейки B 8 вне пределов от 0 до 7"},
        ErrorCase{".ORG 8\n.WORD 65536", 2, 7, "значение слова 65536 вне пределов от -32768 до 65535"},
        ErrorCase{".ORG 8\n.WORD -32769", 2, 7, "значение слова -32769 вне пределов от -32768 до 65535"},
        ErrorCase{".ORG 8\n.WORD 0o18", 2, 7, "неверное число «0o18»"},
        ErrorCase{".ORG 8\n.WORD 12ab", 2, 7, "неверное число «12ab»"},
        ErrorCase{".ORG 8\n.WORD 99999999999999999999", 2, 7, "слишком большое число «99999999999999999999»"},
        ErrorCase{".ORG 8\nJMP NOWHERE", 2, 5, "неизвестное имя «NOWHERE»"},
        ErrorCase{"X: .WORD 1\nx: .WORD 2", 2, 1, "имя «x» уже определено в строке 1"},
        ErrorCase{"R1: HLT", 1, 1, "имя «R1» занято регистром"},
        ErrorCase{".ORG 8\n.WORD 1\n.ORG 8\n.WORD 2", 4, 7, "в ячейку 8 уже положено слово в строке 2"},
        ErrorCase{".BASE 3, 1\n.ORG 3\nHLT", 3, 1, "в ячейку 3 уже положено слово в строке 1"},
        ErrorCase{".ORG 255\nHLT\nHLT", 3, 1, "программа не помещается в 256 ячеек: слово за ячейкой 255"},
        ErrorCase{".ORG 8\nLD R1, 200", 2, 8,
                  "адрес 200 не достать: ближе всего снизу база M[0] = 0, до адреса 200, а смещение D "
                  "бывает только от 0 до 31; объявите базу рядом с ним, например .BASE 1, 200"},
        // The nearest base lies below the address, never above it.
        ErrorCase{".BASE 1, 48\n.BASE 2, 150\n.ORG 8\nLD R1, FAR\n.ORG 140\nFAR:", 4, 8,
                  "адрес 140 («FAR») не достать: ближе всего снизу база M[1] = 48, до адреса 92, а смещение "
                  "D бывает только от 0 до 31; объявите базу рядом с ним, например .BASE 3, FAR"},
        ErrorCase{".WORD 100\n.ORG 8\nJMP 24", 3, 5,
                  "адрес 24 не достать: ближе всего снизу база M[0] + M[0] = 200, до адреса 80, а смещение D "
                  "бывает только от 0 до 31 (машина прибавляет M[0] = 100 к каждому адресу без индексной "
                  "ячейки); объявите базу рядом с ним, например .BASE 1, 24-100"},
        ErrorCase{".BASE 1, 1\n.BASE 2, 2\n.BASE 3, 3\n.BASE 4, 4\n.BASE 5, 5\n.BASE 6, 6\n.BASE 7, 7\n"
                  ".ORG 8\nLD R1, 100(1)",
                  9, 8,
                  "адрес 100 не достать: ближе всего снизу база M[7] = 7, до адреса 93, а смещение D бывает "
                  "только от 0 до 31; все базовые ячейки 1–7 заняты: поменяйте значение одной из них"},
        ErrorCase{
            ".ORG 0\nJMP 100", 2, 5,
            "адрес 100 не достать: M[0] неизвестно: в ячейке 0 команда, её слово прибавляется к адресу, "
            "но никакой её выбор B, X и D с ним не сходится, а базовых ячеек не объявлено; объявите базу "
            "рядом с ним, например .BASE 1, 100"},
        ErrorCase{".BASE 0, 5", 1, 7, "номер базовой ячейки 0 вне пределов от 1 до 7"},
        ErrorCase{".BASE 8, 5", 1, 7, "номер базовой ячейки 8 вне пределов от 1 до 7"},
        ErrorCase{".BASE 3", 1, 8, "ожидается «,», а стоит конец строки"},
        ErrorCase{".START 5", 1, 8,
                  "пусковой адрес 5 не записать в тестовый файл: годятся 0 (без секции) и от 8 до 255"},
        ErrorCase{".START 8\n.START 9", 2, 1, "пусковой адрес уже задан в строке 1"},
        ErrorCase{".ORG LATER\nLATER:", 1, 6,
                  "имя «LATER» здесь ещё не определено: в .ORG и .EQU можно только имена, определённые выше"},
        ErrorCase{".EQU Q, Q+1", 1, 9,
                  "имя «Q» здесь ещё не определено: в .ORG и .EQU можно только имена, определённые выше"},
        ErrorCase{"\tLD R1, \x01", 1, 9, "недопустимый байт 0x01"},
        ErrorCase{"LD R1, Ж", 1, 8, "недопустимый символ «Ж»"},
        // Columns count characters, not bytes.
        ErrorCase{"; Ж\nЖЖ: HLT", 2, 1, "недопустимый символ «Ж»"},
        ErrorCase{"HLT\xff", 1, 4, "недопустимый байт 0xFF"},
        // Sums stay within the bounds of a single number at every step, so
        // that constants built on constants cannot grow past them.
        ErrorCase{".EQU A, 4294967295\n.EQU B, A+A\n.EQU C, B+B\n.ORG 8\n.WORD C+5", 2, 11,
                  "сумма выражения вне пределов от -4294967295 до 4294967295"},
        ErrorCase{".WORD 4294967295+1-4294967295", 1, 18,
                  "сумма выражения вне пределов от -4294967295 до 4294967295"},
        ErrorCase{".WORD -4294967295-1", 1, 19, "сумма выражения вне пределов от -4294967295 до 4294967295"},
        // CR LF ends a line as LF does: the CR is no part of it.
        ErrorCase{".ORG 8\r\nHLT 5 6\r\n", 2, 7, "лишний текст после оператора: «6»"}),
    test_support::NamedBy([](const ErrorCase& c) {
        return std::string(c.source) + " at " + std::to_string(c.line) + " " + std::to_string(c.column);
    }));

// Characters that other languages use say what this one takes instead; a
// shift count out of reach is worded as a count.
TEST(AssemblerErrors, MessagesSayWhatToWriteInstead) {
    const struct {
        const char* source;
        std::size_t column;
        const char* message;
    } cases[] = {
        {".ORG 8\nLD R1, #5", 8,
         "недопустимый символ «#»: непосредственных операндов нет; положите число в ячейку и назовите её, "
         "например FIVE: .WORD 5 и LD R1, FIVE"},
        {".ORG 8\nHLT // конец", 5, "недопустимый символ «/»: комментарий начинается с «;»"},
        {".ORG 8\nHLT / 2", 5, "недопустимый символ «/»"},
        {".ORG 8\nSHL R1, 40", 9,
         "сдвиг на 40 разрядов не записать: число разрядов — это исполнительный адрес, и смещение D "
         "прибавляет к базе только от 0 до 31; такое число даёт базовая ячейка (.BASE) со значением от 9 "
         "до 40; впрочем, SHL считает разряды по модулю 32: 40 — то же, что 8"},
        {".ORG 8\nSHR R2, 33", 9,
         "сдвиг на 33 разрядов не записать: число разрядов — это исполнительный адрес, и смещение D "
         "прибавляет к базе только от 0 до 31; такое число даёт базовая ячейка (.BASE) со значением от 2 "
         "до 33; впрочем, SHR уже на 15 разрядов оставляет только знак"},
        {".ORG 8\nSHR R1, 300", 9, "число разрядов сдвига 300 вне пределов от 0 до 255"},
    };
    for (const auto& c : cases) {
        const Assembled a = AssembleText(c.source);
        ASSERT_EQ(a.errors.size(), 1U) << c.source;
        EXPECT_EQ(a.errors[0].line, 2U) << c.source;
        EXPECT_EQ(a.errors[0].column, c.column) << c.source;
        EXPECT_EQ(a.errors[0].message, c.message);
    }
    // A base that reaches the count is no error.
    EXPECT_EQ(WordAt(".BASE 1, 32\n.ORG 8\nSHL R1, 40", 8), 0x9000 | 1 << 8 | 8);
}

struct WarningCase {
    const char* source;
    std::vector<std::pair<std::size_t, std::size_t>> where;  // line and column of each warning
    const char* firstBegins;                                 // the first warning's message begins so
};

// Warnings leave the program as it is: it assembles, and each warning names
// its line and column.
TEST(AssemblerWarnings, MarkWhatMayNotDoWhatWasMeant) {
    const WarningCase cases[] = {
        {".ORG 8\nMAIN: HLT\n", {{2, 1}}, "нет .START"},
        {".START 8\n.ORG 8\nHLT\n", {}, ""},
        {".START 0\n.WORD 5\n", {}, ""},
        {"X: .WORD 0\n.START 8\n.ORG 8\nLD R1, X\nJZ 8\nHLT\n", {{5, 1}}, "JZ сразу после LD"},
        {".START 8\n.ORG 8\nST R1, 20\n  JS 8\nHLT\n", {{4, 3}}, "JS сразу после ST"},
        // Flags set, a chain of conditional jumps, or a jump target: no warning.
        {".START 8\n.ORG 8\nSUB R1, 20\nJZ 8\nJS 8\nJC 8\nHLT\n", {}, ""},
        {".START 8\n.ORG 8\nLD R1, 20\nAGAIN: JZ 8\nHLT\n", {}, ""},
        {".START 8\n.ORG 8\nLD R1, 20\n.ORG 12\nJZ 8\n", {}, ""},
        {".START 8\n.ORG 8\nST R2, 0\nHLT\n", {{3, 8}}, "ST в ячейку 0"},
        {".BASE 1, 40\n.START 8\n.ORG 8\nST R1, [1, 0, 0]\nST R1, 40\nHLT\n", {}, ""},
        {".BASE 1, 0\n.START 8\n.ORG 8\nST R1, [1, 0, 0]\nHLT\n", {{4, 9}}, "ST в ячейку 0"},
        {".START 8\n.ORG 8\nLD R1, 20(3)\nADD R1, 21(3)\nLD R1, [5, 0, 1]\nHLT\n",
         {{3, 8}, {5, 9}},
         "индексная ячейка 3 не получает значения"},
        // A word or a store gives the cell its value.
        {".BASE 3, 0\n.START 8\n.ORG 8\nLD R1, 20(3)\nHLT\n", {}, ""},
        {".START 8\n.ORG 8\nST R1, 3\nLD R1, 20(3)\nHLT\n", {}, ""},
    };
    for (const WarningCase& c : cases) {
        const Assembled a = AssembleText(c.source);
        ASSERT_TRUE(a.result.program) << c.source;
        std::vector<std::pair<std::size_t, std::size_t>> where;
        for (const SourceError& w : a.result.warnings) where.emplace_back(w.line, w.column);
        EXPECT_EQ(where, c.where) << c.source;
        if (!a.result.warnings.empty()) {
            EXPECT_EQ(a.result.warnings[0].message.rfind(c.firstBegins, 0), 0U)
                << a.result.warnings[0].message;
        }
    }
}

TEST(AssemblerErrors, EveryErrorOfTheSourceInLineOrder) {
    const Assembled a = AssembleText(
        ".ORG 8\nLD R3, X\nFOO\nJMP UNDEFINED\n.WORD 1, 70000, -70000\nLD R1, 5\n.ORG 300\n.START 3\n");
    std::vector<std::pair<std::size_t, std::size_t>> where;
    for (const SourceError& e : a.errors) where.emplace_back(e.line, e.column);
    const std::vector<std::pair<std::size_t, std::size_t>> expected{{2, 4},  {3, 1}, {4, 5}, {5, 10},
                                                                    {5, 17}, {7, 6}, {8, 8}};
    EXPECT_EQ(where, expected);
    EXPECT_EQ(a.result.errorCount, expected.size());
    EXPECT_FALSE(a.result.program);
}

TEST(AssemblerErrors, AProgramPastTheLastCellIsOneError) {
    // However many lines follow: a million lines of HLT are not a million errors.
    std::string source = ".ORG 250\n";
    for (int i = 0; i < 3; ++i) source += ".WORD 1, 2, 3, 4\n";
    for (int i = 0; i < 1000; ++i) source += "HLT\n";
    const Assembled a = AssembleText(source);
    ASSERT_EQ(a.errors.size(), 1U);
    EXPECT_EQ(a.errors[0].line, 3U);
    EXPECT_EQ(a.errors[0].column, 13U);  // the word that went to cell 256
    EXPECT_EQ(a.errors[0].message, "программа не помещается в 256 ячеек: слово за ячейкой 255");
}

// Files from other systems read as the plain text: a UTF-8 byte order mark,
// CR LF line ends and a Ctrl-Z that ends the file, as the test file loader
// reads them; the test file and the listing quote the same lines.
TEST(AssemblerForeignText, ReadsAsThePlainTextDoes) {
    const std::string plain = "; сложение\n.START MAIN\n.ORG 16\nMAIN: LD R1, X\nHLT\nX: .WORD 7\n";
    std::string crLf;
    for (const char c : plain) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string source;
    } cases[] = {
        {"byte order mark", bom + plain},
        {"CR LF", crLf},
        {"Ctrl-Z after the last line", plain + "\x1A"},
        {"Ctrl-Z ends the file", plain + "\x1A" + "FOO ??? \xff\n.WORD 99999\n"},
        {"Ctrl-Z as the last byte", plain.substr(0, plain.size() - 1) + "\x1A"},
        {"all of them", bom + crLf + "\x1A\r\nrubbish\r\n"},
    };
    const Assembled expected = AssembleText(plain);
    ASSERT_TRUE(expected.result.program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Assembled a = AssembleText(c.source);
        ASSERT_TRUE(a.result.program) << a.errors.at(0).message;
        EXPECT_EQ(TestFileText(*a.result.program), TestFileText(*expected.result.program));
        EXPECT_EQ(ListingText(*a.result.program, c.source), ListingText(*expected.result.program, plain));
    }
    EXPECT_FALSE(AssembleText(".ORG 8\nHLT \x1A\n").result.program) << "a Ctrl-Z inside a line ends nothing";
}

// A file whose lines end in CR alone reads as one line: its first error, and
// only that one, says why and how to save the file.
TEST(AssemblerForeignText, LinesEndingInCrAloneAreSaidOnce) {
    const Assembled a = AssembleText(".ORG 8\rLD R1, X\rJMP NOWHERE\rX: .WORD 7\r");
    ASSERT_EQ(a.errors.size(), 1U);
    EXPECT_EQ(a.errors[0].message,
              "лишний текст после оператора: «LD R1, X JMP NOWHERE X: .WORD 7»" + std::string(kLoneCrNote));
    const Assembled twice = AssembleText(".ORG 8\nHLT\rHLT\nHLT\rHLT\n");
    ASSERT_EQ(twice.errors.size(), 2U);
    EXPECT_EQ(twice.errors[0].message, "неизвестное имя «HLT»" + std::string(kLoneCrNote));
    EXPECT_EQ(twice.errors[1].message, "неизвестное имя «HLT»");
    EXPECT_EQ(AssembleText(".ORG 8\r\nJMP\r").errors.at(0).message,
              "ожидается число или имя, а стоит конец строки")
        << "CR LF and a CR at the very end are no lone CRs";
}

TEST(TestFileText, SectionsAndWordsWithTheirSourceLines) {
    const Assembled a = AssembleText(
        "; Пример\n"
        ";\n"
        "; для проверки\n"
        "\n"
        "        .BASE 3, VARS   ; база переменных\n"
        "        .START MAIN\n"
        "        .WORD 7         ; ячейка 0\n"
        "        .ORG 5\n"
        "        .WORD -1\n"
        "        .ORG 16\n"
        "MAIN:   LD R1, VARS\n"
        "        HLT\n"
        "        .ORG 40\n"
        "VARS:   .WORD 1, 2\n");
    ASSERT_TRUE(a.result.program) << a.errors[0].message;
    EXPECT_EQ(TestFileText(*a.result.program),
              std::string(kAssembledMark) +
                  "\n"
                  "# Пример\n"
                  "#\n"
                  "# для проверки\n"
                  "\n"
                  "000007      #   0:         .WORD 7         ; ячейка 0\n"
                  "BA 3 40     #   3:         .BASE 3, VARS   ; база переменных\n"
                  "BA 5 65535  #   5:         .WORD -1\n"
                  "RA 16       # .START MAIN\n"
                  "\n"
                  "SA 16\n"
                  "010032      #  16: MAIN:   LD R1, VARS\n"  // 7 + 7 + 26: M[0] is added too
                  "000000      #  17:         HLT\n"
                  "\n"
                  "SA 40\n"
                  "000001      #  40: VARS:   .WORD 1, 2\n"
                  "000002      #  41: 2\n");
    ExpectLoadsAsAssembled(*a.result.program);
}

TEST(TestFileText, KeywordLettersInTheSourceStayInsideComments) {
    // Labels, names and comments full of the letters of SA, RA and BA; a
    // start below 8 written as no section at all.
    const Assembled a = AssembleText(
        ".EQU BASE, 3\n"
        ".BASE BASE, SAVED ; sa ra ba\n"
        ".START 0\n"
        "RASTER: SAVE: LD R1, SAVED\n"
        "        JMP RASTER\n"
        ".ORG 8\n"
        "BABA:   .WORD 0x5A5A, sa, Ra\n"
        ".ORG 250\n"
        "SAVED:  .WORD 1, 2, 3, 4, 5, 6\n"
        ".EQU sa, 1\n"
        ".EQU Ra, 2\n");
    ASSERT_TRUE(a.result.program) << a.errors[0].message;
    ExpectLoadsAsAssembled(*a.result.program);
}

TEST(TestFileText, CellZeroFirstAndAProgramThatFillsMemory) {
    std::string source = "; весь объём\n";
    for (int cell = 0; cell < kMemoryCells; ++cell) source += ".WORD " + std::to_string(cell * 257) + "\n";
    const Assembled a = AssembleText(source);
    ASSERT_TRUE(a.result.program);
    ExpectLoadsAsAssembled(*a.result.program);
}

TEST(ListingText, EveryLineBesideItsCellsAndWords) {
    const std::string source = "; начало\n.ORG 16\nSTART:  LD R1, 2\n        .WORD 1, -1\n.BASE 1, 5\n";
    const Assembled a = AssembleText(source);
    ASSERT_TRUE(a.result.program);
    EXPECT_EQ(ListingText(*a.result.program, source),
              "             ; начало\n"
              "             .ORG 16\n"
              " 16  010002  START:  LD R1, 2\n"
              " 17  000001          .WORD 1, -1\n"
              " 18  177777\n"
              "  1  000005  .BASE 1, 5\n");
}

// Any bytes end in a program whose test file loads as assembled, or in errors.
TEST(AssemblerHostileSource, AnyBytesEndInAProgramOrErrors) {
    std::mt19937 random(20261222);
    const std::string alphabet =
        "LD ST ADD JMP R1 R2 , ( ) [ ] + - : ; .WORD .ORG .BASE .START .EQU 0x 0o 07 1 9 A Z\n\t\r";
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            const unsigned pick = random() % 4;
            source += pick == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        const Assembled a = AssembleText(source);
        EXPECT_EQ(a.result.errorCount, a.errors.size());
        EXPECT_EQ(a.result.program.has_value(), a.errors.empty());
        for (const SourceError& e : a.errors) EXPECT_GE(e.column, 1U);
        if (a.result.program) ExpectLoadsAsAssembled(*a.result.program);
        if (HasFailure()) {
            ADD_FAILURE() << "source: " << ::testing::PrintToString(source);
            break;
        }
    }
}

TEST(AssemblerHostileSource, HugeLinesAndManyLines) {
    // A line of a million words, a million-character name, a million lines of
    // errors, a NUL in a comment: every error reported, the rest assembled.
    std::string words = ".ORG 8\n.WORD 1";
    for (int i = 0; i < 1'000'000; ++i) words += ",1";
    EXPECT_EQ(AssembleText(words).errors.size(), 1U);
    EXPECT_EQ(AssembleText(std::string(1'000'000, 'A') + "\n").errors.size(), 1U);
    std::string lines;
    for (int i = 0; i < 1'000'000; ++i) lines += "?\n";
    EXPECT_EQ(AssembleText(lines).result.errorCount, 1'000'000U);
    EXPECT_TRUE(AssembleText(std::string("HLT ; \0 \x1a", 10)).result.program);
    // A million errors on one long line: whether it holds a lone CR is
    // looked at once for the line, not once for each error.
    std::string names = ".ORG 8\n.WORD Q";
    for (int i = 0; i < 1'000'000; ++i) names += ",Q";
    const AssemblyResult unknown = Assemble(names, [](const SourceError&) {});
    EXPECT_EQ(unknown.errorCount, 1'000'002U);  // every name, and the words past cell 255
}

// The editors' highlighting names the very mnemonics and directives of the
// language.
TEST(SyntaxHighlighting, NamesEveryMnemonicAndDirective) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/packaging/vorn-asm.xml");
    const std::string xml{std::istreambuf_iterator<char>(in), {}};
    const std::size_t from = xml.find("<list name=\"instructions\">");
    const std::size_t to = xml.find("</list>", from);
    ASSERT_NE(from, std::string::npos);
    std::set<std::string> listed;
    for (std::size_t at = xml.find("<item>", from); at < to; at = xml.find("<item>", at + 1)) {
        const std::size_t end = xml.find("</item>", at);
        listed.insert(xml.substr(at + 6, end - at - 6));
    }
    std::set<std::string> mnemonics;
    for (const OperationInfo& operation : kOperations) mnemonics.insert(std::string(operation.mnemonic));
    EXPECT_EQ(listed, mnemonics);
    EXPECT_NE(xml.find(R"(\.(ORG|START|BASE|WORD|EQU)\b)"), std::string::npos);
    EXPECT_NE(xml.find("<comment name=\"singleLine\" start=\";\"/>"), std::string::npos);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The editor's colours read a line as the assembler does: a ";" inside a
// line starts its comment, "//" is no comment, a name is a label only
// before ":".
TEST(SourceColouring, PartsOfALineAsTheAssemblerReadsThem) {
    using P = SourcePart;
    const struct {
        const char* line;
        std::vector<std::pair<std::string, P>> parts;
    } cases[] = {
        {"LOOP: add r2, ARRAY(2) ; сумма",
         {{"LOOP", P::kLabel},
          {":", P::kPunct},
          {"add", P::kMnemonic},
          {"r2", P::kRegister},
          {",", P::kPunct},
          {"ARRAY", P::kName},
          {"(", P::kPunct},
          {"2", P::kNumber},
          {")", P::kPunct},
          {"; сумма", P::kComment}}},
        {"  .WORD 0x1F, -3",
         {{".WORD", P::kDirective},
          {"0x1F", P::kNumber},
          {",", P::kPunct},
          {"-", P::kPunct},
          {"3", P::kNumber}}},
        {"HLT // нет",
         {{"HLT", P::kMnemonic},
          {"/", P::kBad},
          {"/", P::kBad},
          {"н", P::kBad},
          {"е", P::kBad},
          {"т", P::kBad}}},
        {"LD R1, #5",
         {{"LD", P::kMnemonic}, {"R1", P::kRegister}, {",", P::kPunct}, {"#", P::kBad}, {"5", P::kNumber}}},
        {";", {{";", P::kComment}}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        const std::string_view line = c.line;
        std::vector<std::pair<std::string, P>> parts;
        for (const SourceSpan& span : SourceLineParts(line))
            parts.emplace_back(std::string(line.substr(span.offset, span.length)), span.part);
        EXPECT_EQ(parts, c.parts) << c.line;
    }
}

}  // namespace
}  // namespace vorn
