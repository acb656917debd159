#include "cli/cli_arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vorn {
namespace {

constexpr std::string_view kUsage =
    "Использование: vorn-cli [--max-steps N] КОМАНДА...\n"
    "Выполняет команды слева направо над одним состоянием машины, которое\n"
    "вначале полностью нулевое, и печатает итоговое состояние: строки регистров\n"
    "и 256 строк ячеек памяти.\n"
    "\n"
    "Команды:\n"
    "  load ФАЙЛ               загрузить тестовый файл\n"
    "  run                     выполнять команды до останова включительно\n"
    "  step [N]                выполнить N команд (по умолчанию 1)\n"
    "  find ОСНОВАНИЕ ТЕКСТ [ЯЧЕЙКА]\n"
    "                          найти слово ТЕКСТ, записанное в системе счисления\n"
    "                          ОСНОВАНИЕ (4, 8, 10 или 16), начиная с ЯЧЕЙКИ\n"
    "                          (0..255, по умолчанию 0)\n"
    "  disasm [ОТ [ДО]]        вывести ячейки от ОТ до ДО (0..255, по умолчанию\n"
    "                          все): адрес, слово в 8 с. с. и команду ассемблера\n"
    "\n"
    "Параметры (перед командами):\n"
    "  --max-steps N           остановить run, выполнивший N команд без останова\n"
    "  --help                  показать эту справку\n"
    "\n"
    "Коды завершения: 0 - успешно, 1 - ошибка выполнения операции,\n"
    "2 - неправильные аргументы, 3 - достигнут предел числа шагов,\n"
    "4 - необработанная ошибка.\n";

// Raised inside the parser for the first fault; ParseArguments turns it
// into its UsageError.
struct Refusal {
    std::string reason;
};

std::string Quoted(std::string_view s) {
    return "«" + std::string(s) + "»";
}

// Only the digits 0 to 9: no sign, no blank; leading zeros allowed.
bool IsDecimal(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a decimal text, or nothing when it is none or too large.
template <class T>
std::optional<T> DecimalValue(std::string_view s) {
    T value{};
    if (!IsDecimal(s)) return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::uint64_t StepCount(std::string_view s, std::string_view what) {
    const auto n = DecimalValue<std::uint64_t>(s);
    if (!n || *n == 0)
        throw Refusal{"неправильное " + std::string(what) + " " + Quoted(s) +
                      ": нужно целое десятичное число от 1 до 18446744073709551615"};
    return *n;
}

int SearchBase(std::string_view s) {
    const auto base = DecimalValue<int>(s);
    if (!base || (*base != 4 && *base != 8 && *base != 10 && *base != 16))
        throw Refusal{"неправильное основание " + Quoted(s) + ": допустимы 4, 8, 10 и 16"};
    return *base;
}

std::uint8_t Cell(std::string_view s, std::string_view what) {
    const auto cell = DecimalValue<unsigned>(s);
    if (!cell || *cell > 255)
        throw Refusal{"неправильная " + std::string(what) + " ячейка " + Quoted(s) +
                      ": нужно число от 0 до 255"};
    return static_cast<std::uint8_t>(*cell);
}

std::uint8_t StartCell(std::string_view s) {
    return Cell(s, "начальная");
}

class Parser {
public:
    explicit Parser(std::span<const std::string_view> args) : args_(args) {}

    ParsedArguments Parse() {
        Invocation invocation;
        while (!AtEnd() && Peek().starts_with("-")) {
            const std::string_view option = Next();
            if (option == "--help") return HelpRequest{};
            if (option != "--max-steps") throw Refusal{"неизвестный параметр " + Quoted(option)};
            invocation.maxSteps =
                StepCount(Required("параметру --max-steps не хватает числа"), "число шагов");
        }
        if (AtEnd()) throw Refusal{"не задано ни одной команды"};
        while (!AtEnd()) invocation.commands.push_back(ParseCommand());
        return invocation;
    }

private:
    bool AtEnd() const { return pos_ == args_.size(); }
    std::string_view Peek() const { return args_[pos_]; }
    std::string_view Next() { return args_[pos_++]; }

    std::string_view Required(std::string_view missing) {
        if (AtEnd()) throw Refusal{std::string(missing)};
        return Next();
    }

    // The next argument when it is a decimal number, which only an optional
    // count or cell can be: no command name is one.
    std::optional<std::string_view> OptionalNumber() {
        if (AtEnd() || !IsDecimal(Peek())) return std::nullopt;
        return Next();
    }

    Command ParseCommand() {
        const std::string_view name = Next();
        if (name == "load") return LoadCommand{std::string(Required("команде load не хватает имени файла"))};
        if (name == "run") return RunCommand{};
        if (name == "step") {
            const auto count = OptionalNumber();
            return StepCommand{count ? StepCount(*count, "число шагов") : 1};
        }
        if (name == "find") return ParseFind();
        if (name == "disasm") return ParseDisasm();
        if (name.starts_with("-"))
            throw Refusal{"параметр " + Quoted(name) + " должен стоять перед командами"};
        throw Refusal{"неизвестная команда " + Quoted(name)};
    }

    FindCommand ParseFind() {
        FindCommand find;
        find.base = SearchBase(Required("команде find не хватает основания системы счисления"));
        find.text = Required("команде find не хватает текста слова");
        if (const auto start = OptionalNumber()) find.start = StartCell(*start);
        return find;
    }

    DisasmCommand ParseDisasm() {
        DisasmCommand disasm;
        if (const auto from = OptionalNumber()) disasm.from = StartCell(*from);
        if (const auto to = OptionalNumber()) disasm.to = Cell(*to, "конечная");
        if (disasm.to < disasm.from)
            throw Refusal{"конечная ячейка " + std::to_string(disasm.to) + " меньше начальной " +
                          std::to_string(disasm.from)};
        return disasm;
    }

    std::span<const std::string_view> args_;
    std::size_t pos_ = 0;
};

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> args) {
    try {
        return Parser(args).Parse();
    } catch (const Refusal& refusal) {
        return UsageError{refusal.reason};
    }
}

std::string_view UsageText() {
    return kUsage;
}

}  // namespace vorn
