#include "cli/cli_arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "core/task/task_place.h"
#include "core/text/argument_text.h"
#include "core/text/debugging_text.h"
#include "core/text/usage_text.h"

namespace vorn {
namespace {

using Refusal = ArgumentRefusal;

std::uint64_t StepCount(std::string_view s, std::string_view what) {
    const auto n = DecimalValue<std::uint64_t>(s);
    if (!n || *n == 0) throw Refusal{BadStepCountText(what, s)};
    return *n;
}

int SearchBase(std::string_view s) {
    const auto base = DecimalValue<int>(s);
    if (!base || (*base != 4 && *base != 8 && *base != 10 && *base != 16))
        throw Refusal{BadSearchBaseText(s)};
    return *base;
}

std::uint8_t Cell(std::string_view s, std::string_view what) {
    const auto cell = DecimalValue<unsigned>(s);
    if (!cell || *cell > 255) throw Refusal{BadCellText(what, s)};
    return static_cast<std::uint8_t>(*cell);
}

std::uint8_t StartCell(std::string_view s) {
    return Cell(s, kStartCellName);
}

// The cell of break and until.
std::uint8_t StopCell(std::string_view s) {
    return Cell(s, kStopCellName);
}

struct CheckedName {
    std::string_view name;
    Checked what;
    std::int32_t low, high;
};
// A register takes what its width holds; a 16-bit one either as a signed
// number or as a bit pattern.
constexpr std::int32_t kSmallestWord = -32768;
constexpr std::array<CheckedName, kRegisterCount + kFlags.size()> kCheckedNames = [] {
    std::array<CheckedName, kRegisterCount + kFlags.size()> names{};
    for (std::size_t i = 0; i < kRegisters.size(); ++i) {
        const RegisterInfo& r = kRegisters[i];
        const std::int32_t largest = (std::int32_t{1} << r.bits) - 1;
        names[i] = {r.text, Checked::Register(r.name), r.bits == 16 ? kSmallestWord : 0, largest};
    }
    for (std::size_t i = 0; i < kFlags.size(); ++i)
        names[kRegisters.size() + i] = {kFlags[i].text, Checked::Flag(i), 0, 1};
    return names;
}();
constexpr CheckedName kCellName{"M", Checked::Cell(), kSmallestWord, 65535};

// Whether s is written as ExpectedValue reads a number, whatever its size.
bool IsValueNotation(std::string_view s) {
    if (s.starts_with("-")) s.remove_prefix(1);
    if (!IsDecimal(s)) return false;
    return s[0] != '0' || s.find_first_of("89") == std::string_view::npos;
}

// A decimal number, or an octal one with a leading 0, either with a minus
// sign before it.
std::optional<std::int64_t> ExpectedValue(std::string_view s) {
    const bool negative = s.starts_with("-");
    if (negative) s.remove_prefix(1);
    if (!IsDecimal(s) || s.size() > 12) return std::nullopt;
    const int base = s.size() > 1 && s[0] == '0' ? 8 : 10;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return negative ? -value : value;
}

// A register, a flag or a cell by its name, with the cell for M0..M255;
// none for any other name.
std::optional<std::pair<const CheckedName*, std::uint8_t>> NamedPlace(std::string_view name) {
    for (const CheckedName& known : kCheckedNames)
        if (name == known.name) return std::pair{&known, std::uint8_t{0}};
    if (name.size() > 1 && name[0] == 'M') {
        const auto cell = DecimalValue<unsigned>(name.substr(1));
        if (cell && *cell <= 255) return std::pair{&kCellName, static_cast<std::uint8_t>(*cell)};
    }
    return std::nullopt;
}

// A label of the program, optionally with +N or -N, where a cell stands; none
// for a name that is no label: a register, flag or cell name in any case of
// letters wins over a label, and M alone is a cell without its number.
LabelledCell LabelNamed(std::string_view name) {
    std::string problem;
    auto place = ParseTaskPlace(name, problem);
    if (!place || place->kind != TaskPlace::Kind::kLabel || place->label == "M" || place->label == "m")
        return std::nullopt;
    return place;
}

// WHAT=VALUE of expect and set; kind and inKind name it in the refusals.
template <class C>
C Assignment(std::string_view text, std::string_view kind, std::string_view inKind) {
    const std::string refused = BadAssignmentText(kind, text);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) throw Refusal{refused};
    const std::string_view name = text.substr(0, equals);
    const auto place = NamedPlace(name);
    LabelledCell label = place ? std::nullopt : LabelNamed(name);
    if (!place && !label) throw Refusal{refused};
    const CheckedName* checked = place ? place->first : &kCellName;
    const std::string_view written = text.substr(equals + 1);
    if (!IsValueNotation(written)) throw Refusal{ValueNotationText(inKind, text)};
    const auto value = ExpectedValue(written);
    if (!value || *value < checked->low || *value > checked->high)
        throw Refusal{AssignmentOutOfRangeText(inKind, text, name, checked->low, checked->high)};
    return C{checked->what, place ? place->second : std::uint8_t{0}, static_cast<std::int32_t>(*value),
             std::string(text), std::move(label)};
}

ExpectCommand Expectation(std::string_view text) {
    return Assignment<ExpectCommand>(text, kExpectationName, kInExpectation);
}

SetCommand Setting(std::string_view text) {
    return Assignment<SetCommand>(text, kSettingName, kInSetting);
}

// The cell of watch: its number or a label.
WatchCommand WatchTarget(std::string_view text) {
    if (IsDecimal(text)) return {Cell(text, kWatchedCellName)};
    if (LabelledCell label = LabelNamed(text)) return {0, std::move(label)};
    throw Refusal{BadWatchTargetText(text)};
}

// A cell, or a register that only some instructions write: R1, R2 and RP.
BackToWriteCommand WriteTargetOf(std::string_view text) {
    const auto place = NamedPlace(text);
    if (!place) {
        if (LabelledCell label = LabelNamed(text)) return {Checked::Cell(), 0, std::move(label)};
        throw Refusal{BadWriteTargetText(text)};
    }
    const Checked what = place->first->what;
    if (what.IsCell()) return {what, place->second};
    if (what.kind != Checked::Kind::kRegister) throw Refusal{BadWriteTargetText(text)};
    for (const RegisterName written : {RegisterName::kR1, RegisterName::kR2, RegisterName::kRP})
        if (what.Name() == written) return {what, 0};
    throw Refusal{RegisterWithoutWriterText(text)};
}

class Parser : ArgumentCursor {
public:
    explicit Parser(std::span<const std::string_view> args) : ArgumentCursor(args) {}

    ParsedArguments Parse() {
        Invocation invocation;
        while (!AtEnd() && Peek().starts_with("-")) {
            const std::string_view option = Next();
            if (option == "--help") return HelpRequest{};
            ParseOption(option, invocation);
        }
        if (AtEnd() && !invocation.Each()) throw Refusal{std::string(kNoCommands)};
        while (!AtEnd()) invocation.commands.push_back(ParseCommand());
        CheckEach(invocation);
        // One endless program must not hang a whole batch.
        if (invocation.Each() && invocation.maxSteps == kUnbounded) invocation.maxSteps = kEachStepLimit;
        return invocation;
    }

private:
    // The next argument when it is a decimal number, which only an optional
    // count or cell can be: no command name is one. A negative number is
    // taken too, so that the count or cell refuses it for what it is rather
    // than as a misplaced option.
    std::optional<std::string_view> OptionalNumber() {
        if (AtEnd()) return std::nullopt;
        const std::string_view next = Peek();
        if (!IsDecimal(next) && !(next.starts_with("-") && IsDecimal(next.substr(1)))) return std::nullopt;
        return Next();
    }

    void ParseOption(std::string_view option, Invocation& invocation) {
        if (option == "--max-steps") {
            invocation.maxSteps = StepCount(Required(kMaxStepsWithoutCount), kStepCountName);
        } else if (option == "--json") {
            invocation.json = true;
        } else if (option == "--dump") {
            invocation.dumps = true;
        } else if (option == "--trace") {
            invocation.trace = true;
            invocation.traceFile.clear();
        } else if (option.starts_with("--trace=")) {
            if (option.size() == 8) throw Refusal{std::string(kTraceWithoutFile)};
            invocation.trace = true;
            invocation.traceFile = option.substr(8);
        } else if (option == "--each" || option == "--each-from") {
            if (invocation.Each()) throw Refusal{std::string(kEachTwice)};
            if (option == "--each")
                ParseEach(invocation);
            else
                invocation.eachFrom = Required(kEachFromWithoutList);
        } else {
            throw Refusal{UnknownOptionText(option)};
        }
    }

    // What --dump and --json ask of --each: a dump only per file, and every
    // line of the output a JSON object.
    static void CheckEach(const Invocation& invocation) {
        if (invocation.dumps && !invocation.Each()) throw Refusal{std::string(kDumpWithoutEach)};
        if (!invocation.json || !invocation.Each()) return;
        if (invocation.trace && invocation.traceFile.empty()) throw Refusal{std::string(kJsonEachTrace)};
        for (const Command& command : invocation.commands)
            if (std::holds_alternative<DisasmCommand>(command)) throw Refusal{std::string(kJsonEachDisasm)};
    }

    // The files of --each, up to the "--" that ends them.
    void ParseEach(Invocation& invocation) {
        invocation.eachFiles.clear();
        while (!AtEnd() && Peek() != "--") invocation.eachFiles.emplace_back(Next());
        if (AtEnd()) throw Refusal{std::string(kEachWithoutEnd)};
        Next();
        if (invocation.eachFiles.empty()) throw Refusal{std::string(kEachWithoutFiles)};
    }

    Command ParseCommand() {
        const std::string_view name = Next();
        if (name == "load") return LoadCommand{std::string(Required(kLoadWithoutFile))};
        if (name == "run") return RunCommand{};
        if (name == "step") {
            const auto count = OptionalNumber();
            return StepCommand{count ? StepCount(*count, kStepCountName) : 1};
        }
        if (name == "find") return ParseFind();
        if (name == "disasm") return ParseDisasm();
        if (name == "back") {
            const auto count = OptionalNumber();
            return BackCommand{count ? StepCount(*count, kBackCountName) : 1};
        }
        if (name == "break") return BreakCommand{StopCell(Required(kBreakWithoutCell))};
        if (name == "until") return UntilCommand{StopCell(Required(kUntilWithoutCell))};
        if (name == "expect") return Expectation(Required(kExpectWithoutCheck));
        if (name == "set") return Setting(Required(kSetWithoutSetting));
        if (name == "watch") return WatchTarget(Required(kWatchWithoutCell));
        if (name == "back-to-write") return WriteTargetOf(Required(kBackToWriteWithoutTarget));
        if (name.starts_with("-")) throw Refusal{OptionAfterCommandsText(name)};
        throw Refusal{UnknownCommandText(name)};
    }

    FindCommand ParseFind() {
        FindCommand find;
        find.base = SearchBase(Required(kFindWithoutBase));
        find.text = Required(kFindWithoutWord);
        if (const auto start = OptionalNumber()) find.start = StartCell(*start);
        return find;
    }

    DisasmCommand ParseDisasm() {
        DisasmCommand disasm;
        if (const auto from = OptionalNumber()) disasm.from = StartCell(*from);
        if (const auto to = OptionalNumber()) disasm.to = Cell(*to, kEndCellName);
        if (disasm.to < disasm.from) throw Refusal{EndBeforeStartText(disasm.to, disasm.from)};
        return disasm;
    }
};

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> args) {
    return ParseRefusable<ParsedArguments>([args] { return Parser(args).Parse(); });
}

std::string_view UsageText() {
    return kVornCliUsage;
}

}  // namespace vorn
