/*
 * Turns a source into a memory image by running one statement reader, Statement, over its lines in
 * several passes. The layout defines names and counts cells; the noted .BASE and cell 0 lines are
 * then read again with the names known; an instruction in cell 0 has its low byte found by trial;
 * the last pass encodes, fills program_ and reports. Names, noted lines and base values carry over
 * from pass to pass, so the order in Run matters. Errors met before the last pass are dropped, and
 * a program is handed out only when that pass counted none.
 */
#include "core/asm/assembler.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/asm/base_choice.h"
#include "core/asm/source_lexer.h"
#include "core/asm/source_messages.h"
#include "core/asm/source_text.h"
#include "core/asm/source_warnings.h"
#include "core/machine/operations.h"
#include "core/text/instruction_text.h"

namespace vorn {
namespace {

constexpr std::int64_t kLastCell = kMemoryCells - 1;
// A word may be written signed or unsigned: -1 and 65535 both store 0xFFFF.
constexpr std::int64_t kSmallestWord = -32768;
constexpr std::int64_t kLargestWordValue = 65535;
constexpr std::int64_t kLastField = kLargestCellField;
constexpr std::int64_t kFirstSectionAddress = 8;  // the loader's lowest segment and start address

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// The error texts quote source text between « and »: at most this much of it.
constexpr std::size_t kLongestQuote = 40;

std::string Quoted(std::string_view text) {
    // The cut moves back over continuation bytes: with 39 ASCII bytes and then a two-byte letter
    // it falls from 40 to 39, and the letter is left out whole.
    std::size_t cut = std::min(text.size(), kLongestQuote);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) --cut;
    return "«" + MessageText(text.substr(0, cut)) + (cut < text.size() ? "…»" : "»");
}

// What a student who typed a character from another language meant; rest
// is the line from just after it.
std::string CharacterHint(std::string_view text, std::string_view rest) {
    if (text == "#")
        return ": непосредственных операндов нет; положите число в ячейку и назовите её, "
               "например FIVE: .WORD 5 и LD R1, FIVE";
    if (text == "/" && !rest.empty() && rest[0] == '/') return ": комментарий начинается с «;»";
    return {};
}

// A character that the language does not know: itself when it is a
// printable character, else its byte in hexadecimal.
std::string CharacterText(std::string_view text, std::string_view rest) {
    // A byte from 0x80 up that stands alone in text is no whole character, so it is shown as a
    // number, such as 0xFF; a longer text is quoted.
    const auto first = static_cast<unsigned char>(text[0]);
    const bool printable = first >= 0x20 && first != 0x7F && (first < 0x80 || text.size() > 1);
    if (printable) return "недопустимый символ " + Quoted(text) + CharacterHint(text, rest);
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("недопустимый байт 0x") + kHex[first >> 4] + kHex[first & 15U];
}

struct NameHash {
    std::size_t operator()(std::string_view name) const {
        // 64-bit FNV-1a of the upper-cased name, folded to std::size_t (32
        // bits on some targets).
        std::uint64_t hash = 14695981039346656037ULL;
        // Names that NameEqual takes for equal must hash equal, so a to z are raised to capitals
        // before they are mixed in: "max" and "MAX" get one hash.
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211ULL;
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};
struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
};

// A name of the source: a label or a constant, where it was defined, and its
// value (empty when its definition had an error).
struct Symbol {
    // While it is empty, expressions that use the name stay silent: the mistake is told once, at
    // the definition.
    std::optional<std::int64_t> value;
    std::size_t line = 0;
    // For a label, where its name starts; for a constant, the length of its line. Together with
    // line it tells a definition met again in a later pass from a second one.
    std::size_t offset = 0;
    bool label = false;  // the name of a cell, not a constant
};

// A number or name expression: its value, empty after a reported error or
// a name not known yet.
struct Expression {
    std::optional<std::int64_t> value;
    std::size_t offset = 0;
    std::size_t end = 0;  // just after its last token
};

// The B, X and D of an operand, in either form.
struct Operand {
    bool explicitFields = false;
    bool indexed = false;  // the address form with an index cell
    Expression first;      // B, or the address
    Expression second;     // X, or the index cell
    Expression third;      // D
};

bool IsRegisterName(std::string_view name) {
    return SameName(name, "R1") || SameName(name, "R2");
}

// R and digits, as a mistyped register reads.
bool LooksLikeRegister(std::string_view name) {
    if (name.size() < 2 || (name[0] != 'R' && name[0] != 'r')) return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

const OperationInfo* OperationNamed(std::string_view name) {
    for (const OperationInfo& operation : kOperations)
        if (SameName(name, operation.mnemonic)) return &operation;
    return nullptr;
}

enum class Pass {
    kLayout,    // labels and constants, and where every word goes
    kBases,     // the declared base values and the word of cell 0
    kCellZero,  // the instruction of cell 0 encoded quietly, for its low byte
    kEncode,    // the words, and every error
};

// One object serves one Run, which moves program_ out and does not reset the symbols or the error
// count. The names in symbols_ and the noted lines are views into the source, so its text must
// stay in place until Run returns.
class Assembly {
public:
    Assembly(std::string_view source, const SourceErrorSink& onError) : source_(source), onError_(onError) {}

    AssemblyResult Run();

private:
    void RunPass(Pass pass);
    void CollectLabels();
    void ReadBases();
    void Statement();
    void Label(const Token& name);
    void Instruction(const Token& mnemonic);
    void NoteSite(unsigned code, const Token& mnemonic, const std::optional<Operand>& operand);
    void Directive(const Token& directive);
    void Origin();
    void Start(const Token& directive);
    void Base(const Token& directive);
    void Words();
    void Constant();
    bool OptionalRegister(unsigned& bit, bool& named);
    bool ExpectRegister(unsigned& bit);
    std::optional<Operand> ParseOperand();
    std::optional<Expression> ParseExpression(bool earlierNamesOnly = false);
    std::optional<std::int64_t> Term(const Token& token, bool earlierNamesOnly, bool& known);
    void Accumulate(std::int64_t& sum, std::int64_t term, std::size_t offset, bool& known);
    bool Expect(char punct);
    bool ExpectEnd();
    std::optional<std::uint16_t> Encode(unsigned code, unsigned reg, const std::optional<Operand>& operand);
    std::optional<FieldChoice> Reach(const Expression& address, unsigned code, std::optional<unsigned> index);
    void ShiftOutOfReach(std::int64_t count, std::size_t offset, unsigned code);
    void Unreachable(const Expression& address, const OperandAim& aim);
    void ResolveCellZero();
    std::optional<std::int64_t> InRange(const Expression& e, std::int64_t low, std::int64_t high,
                                        std::string_view what);
    // Puts word into the next cell; a word of a .WORD list after its first
    // names its own expression (from offset) as its source text.
    void Place(std::uint16_t word, std::size_t offset, bool fromWordList = false, bool laterInList = false);
    void Error(std::size_t offset, std::string message);
    bool SyntaxError(const Token& token, std::string_view expected);
    void NoteHeader(std::string_view line);
    // Takes lineLocation_, since Place has already moved location_ on when it notes a line.
    void Note() { basesAndCellZero_.push_back({lexer_.Line(), lineNumber_, lineLocation_}); }

    std::string_view source_;
    const SourceErrorSink& onError_;
    Pass pass_ = Pass::kLayout;
    std::unordered_map<std::string_view, Symbol, NameHash, NameEqual> symbols_;
    BaseValues bases_{};
    // Gathered by ReadBases. The encoding reads bases_, a copy of it, which has a trial value in
    // cell 0 while ResolveCellZero runs.
    BaseValues declared_{};
    bool cellZeroTaken_ = false;  // by an instruction: its low byte is what its own fields make it
    std::optional<std::uint16_t> cellZeroWord_;  // as the quiet encoding of cell 0 made it
    std::optional<OperandAim> aim_;              // of the instruction being placed
    std::optional<std::size_t> startLine_;
    AssembledProgram program_;
    std::size_t errorCount_ = 0;
    bool inHeader_ = true;
    std::vector<InstructionSite> sites_;
    bool labelled_ = false;  // the line being read has a label

    // The lines that declare a base or put a word into cell 0, as the layout
    // found them.
    struct NotedLine {
        std::string_view text;
        std::size_t number = 0;
        std::int64_t location = 0;  // where the line's first word goes
    };
    std::vector<NotedLine> basesAndCellZero_;
    bool cellZeroNoted_ = false;
    std::optional<NotedLine> cellZeroLine_;

    // The line being read.
    LineLexer lexer_{{}};
    std::int64_t lineLocation_ = 0;
    std::size_t lineNumber_ = 0;
    // The cell of the next word. It may run past 255, which is how Place sees a program that is
    // too long.
    std::int64_t location_ = 0;
    bool overflowShown_ = false;
    bool loneCrNoted_ = false;
    // Whether line crLine_ holds a lone CR: each line is looked at once,
    // however many errors it has.
    std::size_t crLine_ = 0;
    bool crInLine_ = false;
    bool LineHasLoneCr() {
        if (crLine_ != lineNumber_) {
            crLine_ = lineNumber_;
            crInLine_ = HasLoneCr(lexer_.Line());
        }
        return crInLine_;
    }
    std::size_t columnOffset_ = 0;  // ColumnOf, carried on from the line's last error
    std::size_t column_ = 1;
};

AssemblyResult Assembly::Run() {
    RunPass(Pass::kLayout);
    ReadBases();
    // cellZeroTaken_ is set while ReadBases reads the noted lines again, so this test has to
    // follow it.
    if (cellZeroTaken_) ResolveCellZero();
    bases_ = declared_;
    RunPass(Pass::kEncode);
    while (!program_.header.empty() && program_.header.back().empty()) program_.header.pop_back();
    AssemblyResult result;
    result.errorCount = errorCount_;
    if (errorCount_ == 0) {
        // Warnings and labels come before the move, which takes the contents of program_ away.
        result.warnings = ProgramWarnings(program_, bases_, sites_);
        CollectLabels();
        result.program = std::move(program_);
    }
    return result;
}

void Assembly::CollectLabels() {
    // The map has no order to rely on, hence the sort by line and then by name. A label after the
    // last word of a full memory has the value 256; it is left out, because as a std::uint8_t it
    // would name cell 0.
    for (const auto& [name, symbol] : symbols_) {
        if (symbol.label && symbol.value && *symbol.value >= 0 && *symbol.value <= kLastCell)
            program_.labels.push_back(
                {std::string(name), static_cast<std::uint8_t>(*symbol.value), symbol.line});
    }
    std::sort(program_.labels.begin(), program_.labels.end(),
              [](const ProgramLabel& a, const ProgramLabel& b) {
                  return a.line < b.line || (a.line == b.line && a.name < b.name);
              });
}

void Assembly::RunPass(Pass pass) {
    pass_ = pass;
    location_ = 0;
    overflowShown_ = false;  // a program too long for memory is one error
    std::size_t begin = 0;
    lineNumber_ = 0;
    // A final LF starts no further line: "A\nB\n" is two lines.
    while (begin < source_.size()) {
        std::size_t end = source_.find('\n', begin);
        if (end == std::string_view::npos) end = source_.size();
        std::string_view line = source_.substr(begin, end - begin);
        // Removes the CR of a CRLF line end; a CR elsewhere stays in the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber_;
        lexer_ = LineLexer(line);
        columnOffset_ = 0;
        column_ = 1;
        lineLocation_ = location_;
        if (pass_ == Pass::kEncode && inHeader_) NoteHeader(line);
        Statement();
        begin = end + 1;
    }
}

// Only the lines that the layout noted declare bases or fill cell 0: read
// again with every name known.
void Assembly::ReadBases() {
    pass_ = Pass::kBases;
    declared_ = BaseValues{};
    // Cell 0 counts as 0 until a word for it is found.
    declared_[0] = 0;
    for (const NotedLine& line : basesAndCellZero_) {
        lexer_ = LineLexer(line.text);
        lineNumber_ = line.number;
        // Place knows the word of cell 0 by its location, so the line's own one is restored; .ORG
        // lines are not read in this pass.
        location_ = line.location;
        overflowShown_ = false;
        Statement();
    }
}

// The machine adds M[0] to every operand with X = 0, and an instruction in
// cell 0 makes its low byte X * 32 + D itself: the value v that, taken as
// M[0], encodes the instruction to a word ending in v, the lowest of them.
// Without one cell 0 stays unknown and only base cells serve.
void Assembly::ResolveCellZero() {
    const auto& line = cellZeroLine_;
    declared_[0].reset();
    if (!line) return;
    pass_ = Pass::kCellZero;
    // For "[0, 0, 5]" the low byte is 0 * 32 + 5 whatever M[0] is, so the trial of 5 is the one
    // that fits. In the address form the chosen fields can change with the trial, which is why all
    // 256 values may have to be tried.
    for (unsigned value = 0; value < kMemoryCells; ++value) {
        bases_ = declared_;
        bases_[0] = static_cast<std::uint8_t>(value);
        lexer_ = LineLexer(line->text);
        lineNumber_ = line->number;
        location_ = 0;
        // Instruction returns early on a syntax error without setting it, and the word of the
        // trial before must not be taken for this one's.
        cellZeroWord_.reset();
        Statement();
        if (cellZeroWord_ && (*cellZeroWord_ & 0xFFU) == value) {
            declared_[0] = static_cast<std::uint8_t>(value);
            return;
        }
    }
}

void Assembly::NoteHeader(std::string_view line) {
    // A lexer of its own: lexer_ must still stand at the start of the line for Statement.
    LineLexer lexer(line);
    if (lexer.Next().kind != TokenKind::kEnd) {
        // The first line with a token ends the header for good; comments after it are not
        // collected.
        inHeader_ = false;
        while (!program_.header.empty() && program_.header.back().empty()) program_.header.pop_back();
        return;
    }
    const std::size_t comment = line.find(';');
    if (comment == std::string_view::npos && program_.header.empty()) return;  // blank lines before it
    // A blank line after the first comment is kept as an empty entry, until the header's end shows
    // it to be a trailing one.
    program_.header.push_back(comment == std::string_view::npos ? std::string()
                                                                : "#" + Printable(line.substr(comment + 1)));
}

void Assembly::Statement() {
    labelled_ = false;
    while (true) {
        // Name and colon are looked at on a copy, so that a name without a colon is left for the
        // statement itself. "A: B: LD R1, MAX" gives A and B the same cell.
        LineLexer ahead = lexer_;
        const Token name = ahead.Next();
        if (name.kind != TokenKind::kName || !ahead.Next().Is(':')) break;
        lexer_ = ahead;
        labelled_ = true;
        Label(name);
    }
    const Token token = lexer_.Next();
    switch (token.kind) {
        case TokenKind::kEnd:
            // A line with labels alone places nothing, so its labels name the cell that the next
            // line starts at.
            return;
        case TokenKind::kName:
            return Instruction(token);
        case TokenKind::kDirective:
            return Directive(token);
        default:
            SyntaxError(token, "ожидается метка, команда или директива");
    }
}

void Assembly::Label(const Token& name) {
    if (IsRegisterName(name.text))
        return Error(name.offset, "имя " + Quoted(name.text) + " занято регистром");
    // The layout adds the label, so later passes find it there. A found entry with this line and
    // offset is the label itself; with others it is an earlier definition, which keeps its value.
    const auto [symbol, added] =
        symbols_.try_emplace(name.text, Symbol{location_, lineNumber_, name.offset, true});
    if (!added && pass_ == Pass::kEncode &&
        (symbol->second.line != lineNumber_ || symbol->second.offset != name.offset))
        Error(name.offset, "имя " + Quoted(name.text) + " уже определено в строке " +
                               Number(static_cast<std::int64_t>(symbol->second.line)));
}

// Reads the operands by the operation's kind, then encodes and places one word. Whether it returns
// before Place depends on the syntax alone, not on values, so the layout and the last pass leave
// out the same lines and the labels stay right.
void Assembly::Instruction(const Token& mnemonic) {
    const OperationInfo* operation = OperationNamed(mnemonic.text);
    if (!operation) {
        SyntaxError(mnemonic, {});
        return;
    }
    unsigned reg = 0;
    bool named = false;  // a register where the operation needs none
    std::optional<Operand> operand;
    if (TakesRegister(*operation)) {
        if (!ExpectRegister(reg) || !Expect(',')) return;
        if (!(operand = ParseOperand())) return;
    } else if (operation->operand == OperandKind::kTarget) {
        if (!OptionalRegister(reg, named) || (named && !Expect(','))) return;
        if (!(operand = ParseOperand())) return;
    } else if (lexer_.Peek().kind != TokenKind::kEnd) {
        // Here the operands are optional: nothing, a register, an operand, or a register, a comma
        // and an operand are all taken.
        if (!OptionalRegister(reg, named)) return;
        if (!named || lexer_.Peek().kind != TokenKind::kEnd) {
            if (named && !Expect(',')) return;
            if (!(operand = ParseOperand())) return;
        }
    }
    if (!ExpectEnd()) return;
    aim_.reset();
    const auto word = Encode(CodeOf(operation->operation), reg, operand);
    if (location_ == 0 && pass_ == Pass::kBases) cellZeroTaken_ = true;
    // Comes before Place, which moves location_ on; past the last cell the site's std::uint8_t
    // would wrap.
    if (pass_ == Pass::kEncode && location_ <= kLastCell)
        NoteSite(CodeOf(operation->operation), mnemonic, operand);
    if (location_ == 0 && pass_ == Pass::kCellZero) cellZeroWord_ = word;
    // A word that could not be encoded still takes its cell, as 0, so that the words after it keep
    // the cells the layout gave them.
    Place(word.value_or(0), mnemonic.offset);
}

void Assembly::NoteSite(unsigned code, const Token& mnemonic, const std::optional<Operand>& operand) {
    const std::string_view line = lexer_.Line();
    const std::size_t operandOffset = operand ? operand->first.offset : mnemonic.offset;
    sites_.push_back(InstructionSite{static_cast<std::uint8_t>(location_), code, lineNumber_,
                                     ColumnOf(line, mnemonic.offset), ColumnOf(line, operandOffset),
                                     labelled_});
}

// R1 or R2 before the operand of an operation that needs no register (a
// mistyped register counts when a comma follows); false after an error.
bool Assembly::OptionalRegister(unsigned& bit, bool& named) {
    LineLexer ahead = lexer_;
    const Token name = ahead.Next();
    if (name.kind != TokenKind::kName) return true;
    // "R3," counts as a register, so that ExpectRegister can say there are only R1 and R2; "R3"
    // without the comma is left to be read as a name.
    named = IsRegisterName(name.text) || (LooksLikeRegister(name.text) && ahead.Next().Is(','));
    return !named || ExpectRegister(bit);
}

bool Assembly::ExpectRegister(unsigned& bit) {
    const Token token = lexer_.Next();
    if (token.kind == TokenKind::kName && IsRegisterName(token.text)) {
        bit = token.text[1] == '2' ? 1 : 0;
        return true;
    }
    if (token.kind == TokenKind::kName && LooksLikeRegister(token.text)) {
        Error(token.offset, "неизвестный регистр " + Quoted(token.text) + ": есть только R1 и R2");
        return false;
    }
    return SyntaxError(token, "ожидается регистр R1 или R2");
}

std::optional<Operand> Assembly::ParseOperand() {
    Operand operand;
    if (lexer_.Peek().Is('[')) {
        lexer_.Next();
        operand.explicitFields = true;
        const auto b = ParseExpression();
        if (!b || !Expect(',')) return std::nullopt;
        const auto x = ParseExpression();
        if (!x || !Expect(',')) return std::nullopt;
        const auto d = ParseExpression();
        if (!d || !Expect(']')) return std::nullopt;
        operand.first = *b;
        operand.second = *x;
        operand.third = *d;
        return operand;
    }
    const auto address = ParseExpression();
    if (!address) return std::nullopt;
    operand.first = *address;
    // Index 0 with indexed false: it passes the range check in Encode, yet Reach gets no index,
    // which leaves the choice of X open. "TABLE(0)" sets indexed and passes 0 on as the wanted
    // index.
    operand.second = Expression{0, address->offset};
    if (lexer_.Peek().Is('(')) {
        lexer_.Next();
        const auto index = ParseExpression();
        if (!index || !Expect(')')) return std::nullopt;
        operand.second = *index;
        operand.indexed = true;
    }
    return operand;
}

// Adds up numbers and names with signs between them: with A = 8, "-5+A" is 3. A syntax error
// returns nothing; a term without a value only empties the result, and reading goes on, so later
// terms are checked too and the caller finds the lexer after the expression.
std::optional<Expression> Assembly::ParseExpression(bool earlierNamesOnly) {
    Expression expression{0, lexer_.Peek().offset};
    bool known = true;
    std::int64_t sign = 1;
    if (lexer_.Peek().Is('-') || lexer_.Peek().Is('+')) sign = lexer_.Next().Is('-') ? -1 : 1;
    while (true) {
        const Token token = lexer_.Next();
        if (token.kind != TokenKind::kNumber && token.kind != TokenKind::kName) {
            SyntaxError(token, "ожидается число или имя");
            return std::nullopt;
        }
        const auto value = Term(token, earlierNamesOnly, known);
        if (value) Accumulate(*expression.value, sign * *value, token.offset, known);
        if (!lexer_.Peek().Is('+') && !lexer_.Peek().Is('-')) break;
        sign = lexer_.Next().Is('-') ? -1 : 1;
    }
    // Emptied only here, because Accumulate adds into it throughout the loop.
    if (!known) expression.value.reset();
    expression.end = lexer_.Position();
    return expression;
}

// The value of a number or a name; known is cleared when it has none.
std::optional<std::int64_t> Assembly::Term(const Token& token, bool earlierNamesOnly, bool& known) {
    if (token.kind == TokenKind::kNumber) {
        const auto value = NumberValue(token.text);
        if (!value)
            Error(token.offset, "неверное число " + Quoted(token.text));
        else if (*value > kLargestNumber)
            Error(token.offset, "слишком большое число " + Quoted(token.text));
        else
            return value;
    } else if (IsRegisterName(token.text)) {
        Error(token.offset, "регистр " + Quoted(token.text) + " не может стоять на месте адреса или числа");
    } else if (const auto symbol = symbols_.find(token.text); symbol == symbols_.end()) {
        if (pass_ == Pass::kEncode) Error(token.offset, "неизвестное имя " + Quoted(token.text));
    } else if (earlierNamesOnly &&
               (symbol->second.line > lineNumber_ ||
                (symbol->second.line == lineNumber_ && symbol->second.offset > token.offset))) {
        // The layout goes down the source once, so a later name has no value yet when .ORG moves
        // location_ or .EQU fixes a constant; accepting it in the last pass would give cells other
        // than the layout's.
        Error(token.offset,
              "имя " + Quoted(token.text) +
                  " здесь ещё не определено: в .ORG и .EQU можно только имена, определённые выше");
    } else if (symbol->second.value) {
        return symbol->second.value;
    }
    known = false;
    return std::nullopt;
}

// Adds a term to an expression's sum, bounded as a single number is, so
// that constants built on constants cannot grow without end.
void Assembly::Accumulate(std::int64_t& sum, std::int64_t term, std::size_t offset, bool& known) {
    // After a failed term the sum no longer matters, and a second error about it is avoided.
    if (!known) return;
    sum += term;
    // The bound holds after each term, not only at the end: the largest number, plus 1, minus 1 is
    // refused at the second term.
    if (sum >= -kLargestNumber && sum <= kLargestNumber) return;
    Error(offset,
          "сумма выражения вне пределов от " + Number(-kLargestNumber) + " до " + Number(kLargestNumber));
    known = false;
}

// Consumes the token even when it is the wrong one; callers give the line up on false.
bool Assembly::Expect(char punct) {
    const Token token = lexer_.Next();
    if (token.Is(punct)) return true;
    return SyntaxError(token, std::string("ожидается «") + punct + "»");
}

bool Assembly::ExpectEnd() {
    const Token token = lexer_.Next();
    if (token.kind == TokenKind::kEnd) return true;
    // A character the language does not know gets its own message instead of being quoted as
    // surplus text.
    if (token.kind == TokenKind::kBad) return SyntaxError(token, {});
    Error(token.offset, "лишний текст после оператора: " + Quoted(lexer_.Line().substr(token.offset)));
    return false;
}

std::optional<std::uint16_t> Assembly::Encode(unsigned code, unsigned reg,
                                              const std::optional<Operand>& operand) {
    // Until the base values are known there is nothing to choose fields by; Instruction places 0
    // for the missing word.
    if (pass_ != Pass::kEncode && pass_ != Pass::kCellZero) return std::nullopt;
    unsigned b = 0, x = 0, d = 0;
    if (operand && operand->explicitFields) {
        // All three fields are checked before the return, so each one out of range gets its error.
        const auto base = InRange(operand->first, 0, kLastField, "номер базовой ячейки B");
        const auto index = InRange(operand->second, 0, kLastField, "номер индексной ячейки X");
        const auto displacement = InRange(operand->third, 0, kLargestDisplacement, "смещение D");
        if (!base || !index || !displacement) return std::nullopt;
        b = static_cast<unsigned>(*base);
        x = static_cast<unsigned>(*index);
        d = static_cast<unsigned>(*displacement);
    } else if (operand) {
        const auto index = InRange(operand->second, 0, kLastField, "номер индексной ячейки");
        if (!index) return std::nullopt;
        const auto choice =
            Reach(operand->first, code,
                  operand->indexed ? std::optional(static_cast<unsigned>(*index)) : std::nullopt);
        if (!choice) return std::nullopt;
        b = choice->base;
        x = choice->index;
        d = choice->displacement;
    }
    return EncodeInstruction({code, reg, b, x, d});
}

// A shift's operand is its count of places, which the address form gives
// too: a count that no base reaches is worded as a count.
std::optional<FieldChoice> Assembly::Reach(const Expression& address, unsigned code,
                                           std::optional<unsigned> index) {
    // kOperations is indexed by the code, so its entries must stand in the order of their codes.
    const bool shift = kOperations[code].operand == OperandKind::kCount;
    const auto value = InRange(address, 0, kLastCell, shift ? "число разрядов сдвига" : "адрес");
    if (!value) return std::nullopt;
    const OperandAim aim{static_cast<std::uint8_t>(*value), index};
    if (const auto choice = ChooseFields(bases_, aim)) {
        aim_ = aim;
        return choice;
    }
    if (shift) {
        ShiftOutOfReach(*value, address.offset, code);
        return std::nullopt;
    }
    Unreachable(address, aim);
    return std::nullopt;
}

void Assembly::ShiftOutOfReach(std::int64_t count, std::size_t offset, unsigned code) {
    // D adds 31 at most: for 40 places the base must lie between 40 - 31 = 9 and 40. A count below
    // 31 gives 0, not a negative bound.
    const std::int64_t lowest = std::max<std::int64_t>(count - kLargestDisplacement, 0);
    std::string message = "сдвиг на " + Number(count) +
                          " разрядов не записать: число разрядов — это исполнительный адрес, и смещение D "
                          "прибавляет к базе только от 0 до 31; такое число даёт базовая ячейка (.BASE) со "
                          "значением от " +
                          Number(lowest) + " до " + Number(count);
    // For 40 places the note on SHL names 40 % 32 = 8.
    message += code == CodeOf(Operation::kShiftRight)
                   ? "; впрочем, SHR уже на 15 разрядов оставляет только знак"
                   : "; впрочем, SHL считает разряды по модулю 32: " + Number(count) + " — то же, что " +
                         Number(count % 32);
    Error(offset, std::move(message));
}

// Says why no fields reach the address, and which .BASE would.
void Assembly::Unreachable(const Expression& address, const OperandAim& aim) {
    const std::string_view written = lexer_.Line().substr(address.offset, address.end - address.offset);
    const bool byName =
        !written.empty() && (std::isalpha(static_cast<unsigned char>(written[0])) || written[0] == '_');
    std::string message =
        "адрес " + Number(aim.address) + (byName ? " (" + Quoted(written) + ")" : "") + " не достать: ";
    const auto nearest = NearestBelow(bases_, aim);
    if (!nearest) {
        message +=
            "M[0] неизвестно: в ячейке 0 команда, её слово прибавляется к адресу, но никакой её выбор "
            "B, X и D с ним не сходится, а базовых ячеек не объявлено";
    } else {
        // The cast wraps at 256: when address 10 lies 50 above the base, 10 - 50 = -40 becomes
        // 216.
        const unsigned start = static_cast<std::uint8_t>(aim.address - nearest->displacement);
        const bool addsCellZero = !aim.index && bases_[0] && *bases_[0] != 0;
        message += "ближе всего снизу база M[" + Number(nearest->base) + "]";
        if (!aim.index && (nearest->index != 0 || addsCellZero))
            message += " + M[" + Number(nearest->index) + "]";
        message += " = " + Number(start) + ", до адреса " + Number(nearest->displacement) +
                   ", а смещение D бывает только от 0 до 31";
        if (addsCellZero && nearest->index == 0)
            message += " (машина прибавляет M[0] = " + Number(*bases_[0]) +
                       " к каждому адресу без индексной ячейки)";
    }
    unsigned free = 1;
    while (free < kBaseCellCount && declared_[free]) ++free;
    // What the machine adds on its own has to come off the suggested value: for address 200 with
    // M[0] = 12 the suggestion ends in "200-12".
    const std::int64_t added = aim.index || !bases_[0] ? 0 : *bases_[0];
    const std::string target = std::string(byName ? written : Number(aim.address)) +
                               (added != 0 ? "-" + Number(added) : std::string());
    if (free < kBaseCellCount)
        message += "; объявите базу рядом с ним, например .BASE " + Number(free) + ", " + target;
    else
        message += "; все базовые ячейки 1–7 заняты: поменяйте значение одной из них";
    Error(address.offset, std::move(message));
}

// Both bounds are allowed. An empty value passes through without a message, because its error
// belongs to the place where it arose.
std::optional<std::int64_t> Assembly::InRange(const Expression& e, std::int64_t low, std::int64_t high,
                                              std::string_view what) {
    if (!e.value) return std::nullopt;
    if (*e.value >= low && *e.value <= high) return e.value;
    Error(e.offset, std::string(what) + " " + Number(*e.value) + " вне пределов от " + Number(low) + " до " +
                        Number(high));
    return std::nullopt;
}

void Assembly::Place(std::uint16_t word, std::size_t offset, bool fromWordList, bool laterInList) {
    // Taken at once, before any return, so that an instruction's aim cannot end up with a later
    // word.
    auto aim = std::exchange(aim_, std::nullopt);
    // Moves on even for a word that is then refused, to keep the rest in step with the layout.
    const std::int64_t cell = location_++;
    if (cell > kLastCell) {
        if (!overflowShown_) Error(offset, "программа не помещается в 256 ячеек: слово за ячейкой 255");
        overflowShown_ = true;
        return;
    }
    if (pass_ == Pass::kLayout && cell == 0 && !cellZeroNoted_) {
        cellZeroNoted_ = true;
        Note();
        cellZeroLine_ = basesAndCellZero_.back();
    }
    // Base values are the low bytes of their words: .WORD 300 in cell 0 counts as 300 - 256 = 44.
    // An instruction here is left to ResolveCellZero.
    if (pass_ == Pass::kBases && cell == 0 && fromWordList)
        declared_[0] = static_cast<std::uint8_t>(word & 0xFF);
    if (pass_ != Pass::kEncode) return;
    auto& placed = program_.cells[static_cast<std::size_t>(cell)];
    if (placed) {
        Error(offset, "в ячейку " + Number(cell) + " уже положено слово в строке " +
                          Number(static_cast<std::int64_t>(placed->line)));
        return;
    }
    const std::string_view line = lexer_.Line();
    // For ".WORD 1, 2, 3" the first cell quotes the whole line, the next two "2" and "3".
    placed =
        PlacedWord{word, lineNumber_,
                   StatementText(laterInList ? line.substr(offset, lexer_.Position() - offset) : line), aim};
}

void Assembly::Directive(const Token& directive) {
    if (SameName(directive.text, ".ORG")) return Origin();
    if (SameName(directive.text, ".START")) return Start(directive);
    if (SameName(directive.text, ".BASE")) return Base(directive);
    if (SameName(directive.text, ".WORD")) return Words();
    if (SameName(directive.text, ".EQU")) return Constant();
    Error(directive.offset, "неизвестная директива " + Quoted(directive.text));
}

// Sets location_ by the same range test in the layout and in the last pass, with messages only in
// the latter. An address out of range leaves location_ as it was in both, so the labels below
// agree with the words.
void Assembly::Origin() {
    const auto address = ParseExpression(true);
    if (!address || !ExpectEnd()) return;
    if (pass_ == Pass::kEncode) {
        if (const auto value = InRange(*address, 0, kLastCell, "адрес")) location_ = *value;
    } else if (address->value && *address->value >= 0 && *address->value <= kLastCell) {
        location_ = *address->value;
    }
}

void Assembly::Start(const Token& directive) {
    const auto address = ParseExpression();
    if (!address || !ExpectEnd() || pass_ != Pass::kEncode) return;
    if (startLine_) {
        Error(directive.offset,
              "пусковой адрес уже задан в строке " + Number(static_cast<std::int64_t>(*startLine_)));
        return;
    }
    // Set before the range check, so a second .START is a duplicate even after a first one with a
    // bad address.
    startLine_ = lineNumber_;
    const auto value = InRange(*address, 0, kLastCell, "пусковой адрес");
    if (!value) return;
    // 0 passes, and so do 8 to 255; 1 to 7 lie below the lowest address that a section can have.
    if (*value > 0 && *value < kFirstSectionAddress) {
        Error(address->offset, "пусковой адрес " + Number(*value) +
                                   " не записать в тестовый файл: годятся 0 (без секции) и от 8 до 255");
        return;
    }
    program_.start = static_cast<std::uint8_t>(*value);
    program_.startText = StatementText(TrimmedLeft(lexer_.Line()));
}

void Assembly::Base(const Token& directive) {
    const auto cell = ParseExpression();
    if (!cell || !Expect(',')) return;
    const auto value = ParseExpression();
    if (!value || !ExpectEnd()) return;
    // The value may use names defined further down, so the layout only keeps the line for
    // ReadBases.
    if (pass_ == Pass::kLayout) return Note();
    const bool quiet = pass_ == Pass::kBases;
    const auto number = quiet ? cell->value : InRange(*cell, 1, kLastField, "номер базовой ячейки");
    const auto word =
        quiet ? value->value : InRange(*value, kSmallestWord, kLargestWordValue, "значение слова");
    if (!number || *number < 1 || *number > kLastField || !word || *word < kSmallestWord ||
        *word > kLargestWordValue)
        return;
    const auto pattern = static_cast<std::uint16_t>(*word);
    if (quiet) {
        auto& declared = declared_[static_cast<std::size_t>(*number)];
        // The first declaration counts; the last pass reports a second one when Place finds the
        // cell filled.
        if (!declared) declared = static_cast<std::uint8_t>(pattern & 0xFF);
        return;
    }
    // The word goes into its base cell without moving the current place: after ".BASE 1, TABLE" at
    // cell 20 the next word still goes to 20.
    const std::int64_t saved = location_;
    location_ = *number;
    Place(pattern, directive.offset);
    location_ = saved;
}

// Places one word for each expression. A value that is unknown or out of range still takes its
// cell, and a syntax error ends the list at the same point in each pass that reads it.
void Assembly::Words() {
    bool first = true;
    do {
        const auto value = ParseExpression();
        if (!value) return;
        const auto word = pass_ == Pass::kEncode
                              ? InRange(*value, kSmallestWord, kLargestWordValue, "значение слова")
                              : value->value;
        Place(static_cast<std::uint16_t>(word.value_or(0)), value->offset, true, !first);
        first = false;
    } while (lexer_.Peek().Is(',') && lexer_.Next().Is(','));
    ExpectEnd();
}

void Assembly::Constant() {
    const Token name = lexer_.Next();
    if (name.kind != TokenKind::kName) {
        SyntaxError(name, "ожидается имя константы");
        return;
    }
    if (!Expect(',')) return;
    // Only names defined above are allowed, so that the layout can settle the constant's value
    // when it reaches the line.
    const auto value = ParseExpression(true);
    if (!value || !ExpectEnd()) return;
    if (IsRegisterName(name.text))
        return Error(name.offset, "имя " + Quoted(name.text) + " занято регистром");
    // The constant counts as defined at the end of its line: its own value
    // cannot use it.
    const Symbol symbol{value->value, lineNumber_, lexer_.Line().size()};
    // Constants share the table with labels: "N: .EQU N, 5" is a second definition of N, told
    // apart by its offset.
    const auto [found, added] = symbols_.try_emplace(name.text, symbol);
    if (!added && pass_ == Pass::kEncode &&
        (found->second.line != lineNumber_ || found->second.offset != symbol.offset))
        Error(name.offset, "имя " + Quoted(name.text) + " уже определено в строке " +
                               Number(static_cast<std::int64_t>(found->second.line)));
}

void Assembly::Error(std::size_t offset, std::string message) {
    // Keeps the other passes quiet: they may run into the same mistake, up to 256 times in
    // ResolveCellZero, and it is still counted and sent once.
    if (pass_ != Pass::kEncode) return;
    const std::string_view line = lexer_.Line();
    // The column is counted on from the line's last error; an offset before that one starts the
    // count anew.
    if (offset < columnOffset_) {
        columnOffset_ = 0;
        column_ = 1;
    }
    // ColumnOf counts from 1, hence the -1: three characters on from column 5 it gives 4, and 5 +
    // 4 - 1 = 8.
    column_ += ColumnOf(line.substr(columnOffset_), offset - columnOffset_) - 1;
    columnOffset_ = offset;
    ++errorCount_;
    if (!loneCrNoted_ && LineHasLoneCr()) {
        message += kLoneCrNote;
        loneCrNoted_ = true;
    }
    onError_(SourceError{lineNumber_, column_, std::move(message)});
}

// Reports an unexpected token and ends the line; always false.
bool Assembly::SyntaxError(const Token& token, std::string_view expected) {
    std::string message;
    if (token.kind == TokenKind::kBad) {
        message = CharacterText(token.text, lexer_.Line().substr(token.offset + token.text.size()));
    } else if (token.kind == TokenKind::kName && expected.empty()) {
        message = "неизвестная команда " + Quoted(token.text);
        // A label without its colon: an operation's name follows it.
        const Token next = lexer_.Peek();
        // In "LOOP LD R1, MAX" the unknown command LOOP is followed by an operation's name.
        if (next.kind == TokenKind::kName && OperationNamed(next.text))
            message += " (после метки нужно двоеточие)";
    } else {
        message = std::string(expected) + ", а стоит ";
        // The end of a line has no text to quote, so it is named in words.
        message += token.kind == TokenKind::kEnd ? std::string("конец строки") : Quoted(token.text);
    }
    Error(token.offset, std::move(message));
    return false;
}

}  // namespace

AssemblyResult Assemble(std::string_view source, const SourceErrorSink& onError) {
    return Assembly(SourceBody(source), onError).Run();
}

}  // namespace vorn
