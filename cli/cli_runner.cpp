#include "cli/cli_runner.h"

#include <optional>
#include <string>
#include <variant>

#include "cli/cli_arguments.h"
#include "cli/state_dump.h"
#include "loader/test_file_loader.h"
#include "machine/instruction_cycle.h"
#include "ui/text/search_text.h"

namespace vorn {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// How a command that did not succeed ended: its status and its line on err.
struct Failure {
    ExitStatus status;
    std::string message;
};
using Outcome = std::optional<Failure>;

// The search result text with its lines ended by "\n" instead of joined by
// the message line break.
std::string ResultLines(const std::string& text) {
    std::string lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(kMessageLineBreak, from)) != std::string::npos;
         from = at + kMessageLineBreak.size()) {
        lines.append(text, from, at - from) += '\n';
    }
    lines.append(text, from) += '\n';
    return lines;
}

// One machine state and the commands on it; what they print to stdout is
// gathered in out so that it leaves in one write.
class Session {
public:
    Session(std::uint64_t maxSteps, std::string& out) : maxSteps_(maxSteps), out_(out) {}

    const MachineState& State() const { return state_; }

    // Executes one command; an error that escapes it is unhandled.
    Outcome Execute(const Command& command) {
        try {
            return std::visit([this](const auto& c) { return Do(c); }, command);
        } catch (const std::exception& e) {
            return Failure{ExitStatus::kUnhandledError, "Необработанная ошибка: " + std::string(e.what())};
        } catch (...) {
            return Failure{ExitStatus::kUnhandledError, "Необработанная ошибка: неизвестная ошибка"};
        }
    }

private:
    Outcome Do(const LoadCommand& load) {
        std::string error;
        const LoaderHooks hooks{
            [&error](const std::string& text) {
                if (error.empty()) error = text;
            },
            [](bool) {},
            [] {},
        };
        LoadTestFile(state_, load.file, hooks);
        if (error.empty()) return std::nullopt;
        return Failure{ExitStatus::kOperationError, error};
    }

    Outcome Do(const RunCommand&) {
        if (RunProgramFor(state_, maxSteps_).halted) return std::nullopt;
        return Failure{ExitStatus::kStepLimit, "Достигнут предел числа шагов (" + std::to_string(maxSteps_) +
                                                   "): команда останова не выполнена"};
    }

    // Halts count as steps and do not stop: each bounded run ends at a halt
    // or at the count, and the next one goes on from there.
    Outcome Do(const StepCommand& step) {
        for (std::uint64_t left = step.count; left > 0;) left -= RunProgramFor(state_, left).steps;
        return std::nullopt;
    }

    Outcome Do(const FindCommand& find) {
        if (find.text.empty()) return std::nullopt;
        const auto value = ConvertSearchWord(find.text, find.base);
        if (const auto* error = std::get_if<SearchError>(&value))
            return Failure{ExitStatus::kOperationError, error->message};
        out_ += ResultLines(SearchResultText(FindWord(state_.Memory, std::get<std::uint16_t>(value), find.start)));
        return std::nullopt;
    }

    MachineState state_;
    std::uint64_t maxSteps_;
    std::string& out_;
};

ExitStatus Execute(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::string text;
    Session session(invocation.maxSteps, text);
    ExitStatus status = ExitStatus::kSuccess;
    for (const Command& command : invocation.commands) {
        if (const Outcome failure = session.Execute(command)) {
            err << failure->message << '\n';
            status = failure->status;
            break;
        }
    }
    AppendStateDump(text, session.State());
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return status;
}

}  // namespace

int RunCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const ExitStatus status = std::visit(
        Overloaded{
            [&](const HelpRequest&) {
                out << UsageText();
                return ExitStatus::kSuccess;
            },
            [&](const UsageError& refused) {
                err << "vorn-cli: " << refused.reason << "\n\n" << UsageText();
                return ExitStatus::kUsage;
            },
            [&](const Invocation& invocation) { return Execute(invocation, out, err); },
        },
        ParseArguments(args));
    // Output that did not reach its destination, on a full disk say, is no
    // success.
    if (!out.flush()) {
        err << "Необработанная ошибка: не удалось записать результат\n";
        return static_cast<int>(ExitStatus::kUnhandledError);
    }
    return static_cast<int>(status);
}

}  // namespace vorn
