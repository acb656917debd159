#include "cli/cli_runner.h"

#include <optional>
#include <string>
#include <variant>

#include "cli/cli_arguments.h"
#include "cli/state_dump.h"
#include "core/emulator/emulator.h"
#include "core/support/overloaded.h"
#include "core/text/message_text.h"

namespace vorn {
namespace {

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
    for (const std::string_view line : MessageLines(text)) lines.append(line) += '\n';
    return lines;
}

// The commands on one emulator; what they print to stdout is gathered in
// out so that it leaves in one write.
class Session {
public:
    Session(std::uint64_t maxSteps, std::string& out) : maxSteps_(maxSteps), out_(out) {}

    const MachineState& State() const { return emulator_.State(); }

    // Executes one command; an error that escapes it is unhandled.
    Outcome Execute(const Command& command) {
        try {
            return std::visit([this](const auto& c) { return Do(c); }, command);
        } catch (const std::exception& e) {
            return Unhandled(e.what());
        } catch (...) {
            return Unhandled("неизвестная ошибка");
        }
    }

private:
    static Failure Unhandled(std::string_view message) {
        return Failure{ExitStatus::kUnhandledError, UnhandledErrorLine(message)};
    }

    Outcome Do(const LoadCommand& load) {
        std::string error;
        const LoaderHooks hooks{
            [&error](const std::string& text) {
                if (error.empty()) error = text;
            },
            [](bool) {},
            [] {},
        };
        emulator_.Load(load.file, hooks);
        if (error.empty()) return std::nullopt;
        return Failure{ExitStatus::kOperationError, error};
    }

    Outcome Do(const RunCommand&) {
        if (emulator_.Run(maxSteps_).Halted()) return std::nullopt;
        return Failure{ExitStatus::kStepLimit, StepLimitText(maxSteps_)};
    }

    Outcome Do(const StepCommand& step) {
        emulator_.Step(step.count);
        return std::nullopt;
    }

    Outcome Do(const FindCommand& find) {
        return std::visit(Overloaded{
                              [](const SearchSkipped&) -> Outcome { return std::nullopt; },
                              [this](const SearchFound& found) -> Outcome {
                                  out_ += ResultLines(found.text);
                                  return std::nullopt;
                              },
                              [](const SearchRefused& refused) -> Outcome {
                                  return Failure{ExitStatus::kOperationError, refused.message};
                              },
                              [](const SearchFailed& failed) -> Outcome { return Unhandled(failed.message); },
                          },
                          emulator_.Search({find.text, find.base}, find.start));
    }

    Outcome Do(const DisasmCommand& disasm) {
        AppendDisassembly(out_, emulator_.State(), disasm.from, disasm.to);
        return std::nullopt;
    }

    Emulator emulator_;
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
    const ExitStatus status =
        std::visit(Overloaded{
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
        err << UnhandledErrorLine("не удалось записать результат") << '\n';
        return static_cast<int>(ExitStatus::kUnhandledError);
    }
    return static_cast<int>(status);
}

}  // namespace vorn
