#include "cli/cli_runner.h"

#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "cli/cli_arguments.h"
#include "cli/output.h"
#include "cli/state_dump.h"
#include "cli/task_check.h"
#include "cli/trace_file.h"
#include "cli/trace_writer.h"
#include "cli/valid_utf8_stream.h"
#include "core/asm/assemble_file.h"
#include "core/asm/debug_info.h"
#include "core/asm/file_output.h"
#include "core/asm/reason_keeping_buffer.h"
#include "core/asm/source_file.h"
#include "core/asm/source_messages.h"
#include "core/asm/test_file_writer.h"
#include "core/emulator/emulator.h"
#include "core/loader/load_report.h"
#include "core/support/overloaded.h"
#include "core/task/task_place.h"
#include "core/task/task_program.h"
#include "core/text/argument_text.h"
#include "core/text/debugging_text.h"
#include "core/text/message_text.h"
#include "core/text/name_text.h"
#include "core/text/runner_text.h"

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

// How the commands print: where the results of find go (before the dump) and
// the messages, with the prefix that names the file under --each.
struct Printing {
    Output& results;
    std::ostream& err;
    std::string messagePrefix;
    bool json = false;
};

// The commands on one emulator, one machine state that starts all zero.
class Session {
public:
    // file: under --each, the file the commands run for.
    Session(std::uint64_t maxSteps, const Printing& printing, TraceWriter* trace,
            std::optional<std::string> file = std::nullopt)
        : maxSteps_(maxSteps), printing_(printing), trace_(trace) {
        emulator_.SetStepObserver(trace);
        summary_.file = std::move(file);
    }

    // Executes the commands in order up to the first that fails, or up to a
    // trace that could not be written (said once, when the trace is closed);
    // gives the exit status.
    ExitStatus Execute(const std::vector<Command>& commands) {
        ExitStatus status = ExitStatus::kSuccess;
        for (const Command& command : commands) {
            const Outcome failure = Execute(command);
            if (trace_ != nullptr && trace_->StopRequested()) {
                status = ExitStatus::kUnhandledError;
                break;
            }
            if (failure) {
                Message(failure->message);
                status = failure->status;
                break;
            }
        }
        if (status == ExitStatus::kSuccess && summary_.failedExpectations > 0)
            status = ExitStatus::kExpectationFailed;
        summary_.status = static_cast<int>(status);
        return status;
    }

    const MachineState& State() const { return emulator_.State(); }
    const DumpSummary& Summary() const { return summary_; }

    void AppendDump(std::string& out) const {
        if (printing_.json)
            AppendJsonDump(out, State(), summary_);
        else
            AppendStateDump(out, State());
    }

private:
    // Executes one command; an error that escapes it is unhandled.
    Outcome Execute(const Command& command) {
        try {
            return std::visit([this](const auto& c) { return Do(c); }, command);
        } catch (const std::bad_alloc&) {
            return Unhandled(kOutOfMemory);
        } catch (const std::exception& e) {
            return Unhandled(e.what());
        } catch (...) {
            return Unhandled(kUnknownErrorInLine);
        }
    }

    void Message(const std::string& line) const {
        printing_.err << printing_.messagePrefix << OnOneLine(line) << '\n';
    }

    static Failure Unhandled(std::string_view message) {
        return Failure{ExitStatus::kUnhandledError, UnhandledErrorLine(message)};
    }

    Outcome Do(const LoadCommand& load) {
        LoadReport report;
        const LoaderHooks hooks = report.Hooks();
        loaded_ = load.file;
        labels_.reset();
        if (IsSourceName(load.file)) {
            if (auto failure = LoadSource(load.file, hooks)) return failure;
        } else {
            emulator_.Load(load.file, hooks);
        }
        if (report.Failed()) return Failure{ExitStatus::kOperationError, report.Text()};
        if (trace_ != nullptr) NameCellsInTrace();
        return std::nullopt;
    }

    // The trace names the cells by the program's labels when they are known.
    void NameCellsInTrace() {
        const std::vector<ProgramLabel>& labels = Labels();
        trace_->UseNames(labels.empty() ? std::nullopt : std::optional<CellNames>(NamesOfCells(labels)));
    }

    // The labels of the program loaded: of the source loaded, or from what
    // the assembler wrote beside the test file loaded; read when first needed.
    const std::vector<ProgramLabel>& Labels() {
        if (!labels_)
            labels_ = loaded_.empty() ? std::vector<ProgramLabel>{} : ProgramFromFile(loaded_).labels;
        return *labels_;
    }

    // An assembler source is assembled in memory and loaded, nothing written
    // beside it; its errors as vorn-asm gives them, up to the listed ones.
    Outcome LoadSource(const std::string& file, const LoaderHooks& hooks) {
        std::vector<std::string> lines;
        const auto keep = [&](const SourceError& error) {
            if (lines.size() >= kListedSourceErrors) return;
            AppendSourceNoteLine(lines.emplace_back(), file, error);
        };
        const SourceAssembly assembly = AssembleSourceFile(file, keep);
        if (assembly.program) {
            emulator_.LoadText(TestFileText(*assembly.program), hooks);
            labels_ = assembly.program->labels;
            return std::nullopt;
        }
        if (assembly.errorCount > lines.size())
            lines.push_back(file + ": " + MoreSourceErrorsLine(assembly.errorCount - lines.size()));
        if (lines.empty()) lines.push_back(assembly.failure);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) Message(lines[i]);
        return Failure{ExitStatus::kOperationError, lines.back()};
    }

    // A run stopped at a watchpoint says so on err and succeeds; one stopped
    // at the step bound fails with what it did not reach (the halt, or the
    // cell of until).
    Outcome Ran(const RunReport& report, std::optional<std::uint8_t> untilCell = std::nullopt) {
        summary_.lastStop = report.stop;
        summary_.executed += report.steps;
        summary_.statistics = emulator_.LastRunStatistics();
        summary_.watch = std::nullopt;
        if (report.stop == RunStop::kWatchpoint) {
            summary_.watch = WatchHit{report.cell, report.writer};
            Message(WatchStopText(report.cell, report.writer));
        }
        if (report.stop != RunStop::kStepBound) return std::nullopt;
        return Failure{ExitStatus::kStepLimit,
                       untilCell ? UntilStepLimitText(maxSteps_, *untilCell) : StepLimitText(maxSteps_)};
    }

    Outcome Do(const RunCommand&) { return Ran(emulator_.Run(maxSteps_)); }

    Outcome Do(const UntilCommand& until) {
        return Ran(emulator_.RunUntil(until.cell, maxSteps_), until.cell);
    }

    Outcome Do(const StepCommand& step) {
        summary_.executed += emulator_.Step(step.count);
        return std::nullopt;
    }

    Outcome Do(const BackCommand& back) {
        const std::uint64_t depth = emulator_.HistoryDepth();
        if (emulator_.StepBack(back.count)) return std::nullopt;
        return Failure{ExitStatus::kOperationError, StepBackRefusedText(back.count, depth)};
    }

    Outcome Do(const BreakCommand& point) {
        emulator_.SetBreakpoint(point.cell, true);
        return std::nullopt;
    }

    // The cell a command names by its number or by a label, the labels read
    // when a command first needs them: from the source loaded, or from what
    // the assembler wrote beside the test file loaded. None, with the reason
    // in problem, for a label the program lacks.
    std::optional<std::uint8_t> CellOf(std::uint8_t cell, const LabelledCell& label, std::string& problem) {
        if (!label) return cell;
        return PlaceCell(*label, Labels(), problem);
    }

    Outcome Do(const ExpectCommand& expect) {
        FailedExpectation failure{expect.text.substr(0, expect.text.find('=')),
                                  std::nullopt,
                                  ExpectedAsActual(expect),
                                  std::nullopt,
                                  {}};
        std::string problem;
        if (expect.what.IsCell()) {
            failure.cell = CellOf(expect.cell, expect.label, problem);
            if (!failure.cell)
                return Failed(std::move(failure), UnresolvedExpectationText(expect.text, problem));
        }
        const std::int32_t actual = Actual(expect, failure.cell.value_or(0));
        const bool word = expect.value < 0 || expect.value > 255;
        if (word ? ((actual ^ expect.value) & 0xFFFF) == 0 : actual == expect.value) return std::nullopt;
        failure.actual = actual;
        const std::string_view written = std::string_view(expect.text).substr(expect.text.find('=') + 1);
        return Failed(std::move(failure),
                      FailedExpectationText(expect.text, actual,
                                            written.starts_with("0") || written.starts_with("-0")));
    }

    // A failed expectation is counted and said on err; the commands go on.
    Outcome Failed(FailedExpectation failure, std::string message) {
        ++summary_.failedExpectations;
        Message(message);
        failure.message = std::move(message);
        summary_.failures.push_back(std::move(failure));
        return std::nullopt;
    }

    // The value expected in the form the actual value takes: a word signed
    // where its place holds signed words (cells, R1 and R2), else unsigned.
    static std::int32_t ExpectedAsActual(const ExpectCommand& expect) {
        const Checked what = expect.what;
        const bool isSigned =
            what.IsCell() || (what.kind == Checked::Kind::kRegister && Describe(what.Name()).isSigned);
        const auto pattern = static_cast<std::uint16_t>(expect.value);
        return isSigned ? static_cast<std::int16_t>(pattern) : pattern;
    }

    // A label that names no cell ends the commands, as a failed operation does.
    static Failure Unresolved(std::string_view command, std::string_view argument,
                              const std::string& problem) {
        return Failure{ExitStatus::kOperationError, UnresolvedArgumentText(command, argument, problem)};
    }

    Outcome Do(const SetCommand& set) {
        const auto pattern = static_cast<std::uint16_t>(set.value);
        if (set.what.IsCell()) {
            std::string problem;
            const auto cell = CellOf(set.cell, set.label, problem);
            if (!cell) return Unresolved("set", set.text, problem);
            emulator_.SetCell(*cell, static_cast<Word>(pattern));
        } else if (set.what.kind == Checked::Kind::kFlag) {
            const std::uint8_t bit = kFlags[set.what.index].bit;
            const std::uint8_t rp = State().RP;
            emulator_.SetRegister(RegisterName::kRP, set.value != 0 ? rp | bit : rp & ~bit);
        } else {
            emulator_.SetRegister(set.what.Name(), pattern);
        }
        return std::nullopt;
    }

    Outcome Do(const WatchCommand& watch) {
        std::string problem;
        const auto cell = CellOf(watch.cell, watch.label, problem);
        if (!cell) return Unresolved("watch", watch.label->text, problem);
        emulator_.SetWatchpoint(*cell, true);
        return std::nullopt;
    }

    Outcome Do(const BackToWriteCommand& back) {
        std::string problem;
        const auto cell = CellOf(back.cell, back.label, problem);
        if (!cell) return Unresolved("back-to-write", back.label->text, problem);
        const WriteTarget target =
            back.what.IsCell() ? WriteTarget::Cell(*cell) : WriteTarget::Register(back.what.Name());
        if (emulator_.BackToWrite(target)) return std::nullopt;
        return Failure{ExitStatus::kOperationError,
                       back.what.IsCell() ? NoCellWriterText(*cell)
                                          : NoRegisterWriterText(Describe(back.what.Name()).text)};
    }

    std::int32_t Actual(const ExpectCommand& expect, std::uint8_t cell) const {
        const MachineState& s = State();
        if (expect.what.IsCell()) return s.Memory[cell];
        if (expect.what.kind == Checked::Kind::kFlag) return (s.RP & kFlags[expect.what.index].bit) != 0;
        return RegisterValue(RegistersOf(s), expect.what.Name());
    }

    Outcome Do(const FindCommand& find) {
        return std::visit(Overloaded{
                              [](const SearchSkipped&) -> Outcome { return std::nullopt; },
                              [this](const SearchFound& found) -> Outcome {
                                  if (printing_.json)
                                      summary_.found.push_back(found.cells);
                                  else
                                      printing_.results.Append(ResultLines(found.text));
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
        std::string lines;
        AppendDisassembly(lines, emulator_.State(), disasm.from, disasm.to);
        printing_.results.Append(lines);
        return std::nullopt;
    }

    Emulator emulator_;
    std::uint64_t maxSteps_;
    Printing printing_;
    TraceWriter* trace_;
    DumpSummary summary_;
    std::string loaded_;                               // the file loaded last
    std::optional<std::vector<ProgramLabel>> labels_;  // its labels, once a command needed them
};

// Where the trace goes, when there is one: stdout, in order with the rest
// of what is printed there, or a file of its own.
class Trace {
public:
    Trace(const Invocation& invocation, Output& out) {
        if (!invocation.trace) return;
        if (invocation.traceFile.empty()) {
            target_ = &out;
            return;
        }
        int error = 0;
        file_ = TraceFile::Open(invocation.traceFile, error);
        if (!file_) {
            failure_ = Failure{ExitStatus::kOperationError,
                               TraceFileRefusedText(invocation.traceFile) + ": " + SystemReason(error)};
            return;
        }
        stream_ = std::make_unique<std::ostream>(file_.get());
        fileOutput_ = std::make_unique<Output>(stream_.get());
        target_ = fileOutput_.get();
    }

    const Outcome& OpenFailure() const { return failure_; }

    // A writer for one machine: its numbers start at 1. None without a trace.
    std::unique_ptr<TraceWriter> Writer() const {
        return target_ ? std::make_unique<TraceWriter>(*target_) : nullptr;
    }

    // Under --each, a line before the trace of each file that names it.
    void Mark(const std::string& file) const {
        if (target_) target_->Append(TraceFileMark(file));
    }

    // Writes what is left; false when the trace file could not take it all.
    bool Finish() {
        if (!fileOutput_) return true;
        const bool written = fileOutput_->Flush();
        return file_->Close() && written;
    }

    // Why the trace file could not take it all.
    std::string FailureLine() const {
        return UnhandledErrorLine(std::string(kTraceNotWritten) + ": " + SystemReason(file_->Error()));
    }

private:
    std::unique_ptr<TraceFile> file_;
    std::unique_ptr<std::ostream> stream_;
    std::unique_ptr<Output> fileOutput_;
    Output* target_ = nullptr;
    Outcome failure_;
};

ExitStatus ExecuteOne(const Invocation& invocation, Output& out, std::ostream& err, Trace& trace) {
    const auto writer = trace.Writer();
    Session session(invocation.maxSteps, {out, err, "", invocation.json}, writer.get());
    if (writer) writer->Watch(session.State());
    const ExitStatus status = session.Execute(invocation.commands);
    session.AppendDump(out.Text());
    return status;
}

// The command list for one file of --each: its loads of {} take the file;
// with none, the file is loaded first.
std::vector<Command> CommandsFor(const std::vector<Command>& commands, const std::string& file) {
    std::vector<Command> list = commands;
    bool loads = false;
    for (Command& command : list) {
        if (auto* load = std::get_if<LoadCommand>(&command); load != nullptr && load->file == kEachFile) {
            load->file = file;
            loads = true;
        }
    }
    if (!loads) list.insert(list.begin(), LoadCommand{file});
    return list;
}

// One file's lines under --each: its summary line, and with --dump the
// results of find and disasm and the dump; with --json one object instead.
void AppendEachResult(const Invocation& invocation, const std::string& file, Session& session,
                      Output& results, Output& out) {
    const DumpSummary& summary = session.Summary();
    if (invocation.json) {
        if (invocation.dumps)
            session.AppendDump(out.Text());
        else
            AppendJsonSummary(out.Text(), summary);
        return;
    }
    out.Append(EscapedName(file) + '\t' + std::to_string(summary.status) + '\t' +
               std::to_string(summary.executed) + '\t' + std::to_string(summary.failedExpectations) + '\n');
    if (!invocation.dumps) return;
    out.Append(results.Text());
    session.AppendDump(out.Text());
}

// --each: one fresh machine a file, one summary line each; the exit status
// is that of the first file that did not end in success.
ExitStatus ExecuteEach(const Invocation& invocation, Output& out, std::ostream& err, Trace& trace) {
    ExitStatus overall = ExitStatus::kSuccess;
    for (const std::string& file : invocation.eachFiles) {
        Output results(nullptr);
        trace.Mark(file);
        const auto writer = trace.Writer();
        Session session(invocation.maxSteps, {results, err, EscapedName(file) + ": ", invocation.json},
                        writer.get(), file);
        if (writer) writer->Watch(session.State());
        const ExitStatus status = session.Execute(CommandsFor(invocation.commands, file));
        if (overall == ExitStatus::kSuccess) overall = status;
        AppendEachResult(invocation, file, session, results, out);
    }
    return overall;
}

// A trace file that is also a file to load (or the list of --each-from)
// would be emptied before it is read: the file it is, if any.
std::optional<std::string> TraceOverLoadedFile(const Invocation& invocation) {
    if (invocation.traceFile.empty()) return std::nullopt;
    std::vector<std::string> loaded = invocation.eachFiles;
    if (invocation.eachFrom && *invocation.eachFrom != kStandardInputName)
        loaded.push_back(*invocation.eachFrom);
    for (const Command& command : invocation.commands)
        if (const auto* load = std::get_if<LoadCommand>(&command); load != nullptr && load->file != kEachFile)
            loaded.push_back(load->file);
    for (const std::string& file : loaded)
        if (file == invocation.traceFile || SameFile(file, invocation.traceFile)) return file;
    return std::nullopt;
}

// The names that --each-from lists, from its file or standard input; none,
// with the reason in failure, when the list cannot be read.
std::optional<std::vector<std::string>> ListedNames(const std::string& list, std::istream& in,
                                                    std::string& failure) {
    if (list != kStandardInputName) {
        const auto text = ReadWholeFile(list, failure);
        if (!text) return std::nullopt;
        return NamesOfList(*text);
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        failure = "не удалось прочитать " + std::string(kStandardInputText);
        return std::nullopt;
    }
    return NamesOfList(text);
}

// The files of --each-from into the invocation; the status to end with when
// there are none.
std::optional<ExitStatus> TakeListedNames(Invocation& invocation, std::istream& in, std::ostream& err) {
    if (!invocation.eachFrom) return std::nullopt;
    const std::string& list = *invocation.eachFrom;
    std::string failure;
    auto names = ListedNames(list, in, failure);
    if (!names) {
        err << "vorn-cli: " << failure << '\n';
        return ExitStatus::kOperationError;
    }
    if (names->empty()) {
        err << "vorn-cli: "
            << EmptyNameListText(list == kStandardInputName ? std::string(kStandardInputText)
                                                            : QuotedArgument(EscapedName(list)))
            << '\n';
        return ExitStatus::kUsage;
    }
    invocation.eachFiles = std::move(*names);
    return std::nullopt;
}

ExitStatus Execute(Invocation invocation, std::istream& in, std::ostream& stream, std::ostream& err) {
    if (const auto status = TakeListedNames(invocation, in, err)) return *status;
    if (const auto file = TraceOverLoadedFile(invocation)) {
        err << kCliLineStart << TraceOverLoadedFileText(invocation.traceFile, *file) << '\n';
        return ExitStatus::kUsage;
    }
    Output out(&stream);
    Trace trace(invocation, out);
    ExitStatus status;
    if (const Outcome& failure = trace.OpenFailure()) {
        err << failure->message << '\n';
        status = failure->status;
        if (invocation.eachFiles.empty()) {
            DumpSummary summary;
            summary.status = static_cast<int>(status);
            if (invocation.json)
                AppendJsonDump(out.Text(), MachineState{}, summary);
            else
                AppendStateDump(out.Text(), MachineState{});
        }
    } else {
        status = invocation.eachFiles.empty() ? ExecuteOne(invocation, out, err, trace)
                                              : ExecuteEach(invocation, out, err, trace);
    }
    if (!trace.Finish()) {
        err << trace.FailureLine() << '\n';
        status = ExitStatus::kUnhandledError;
    }
    if (!out.Flush()) return ExitStatus::kUnhandledError;  // reported by RunCli
    return status;
}

}  // namespace

namespace {

int RunCommands(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    if (IsTaskCheck(args)) return RunTaskCheck(args, out, err);
    const ExitStatus status =
        std::visit(Overloaded{
                       [&](const HelpRequest&) {
                           out << UsageText();
                           return ExitStatus::kSuccess;
                       },
                       [&](const UsageError& refused) {
                           err << CliRefusalText(refused.reason);
                           return ExitStatus::kUsage;
                       },
                       [&](const Invocation& invocation) { return Execute(invocation, in, out, err); },
                   },
                   ParseArguments(args));
    // Output that did not reach its destination, on a full disk say, is no
    // success.
    if (!out.flush()) {
        err << UnhandledErrorLine(OutputNotWrittenText(WriteFailureOf(out))) << '\n';
        return static_cast<int>(ExitStatus::kUnhandledError);
    }
    return static_cast<int>(status);
}

}  // namespace

int RunCli(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Messages quote arguments, which may be any bytes: they leave as UTF-8.
    ValidUtf8Stream messages(err);
    return RunCommands(args, in, out, messages);
}

int RunCli(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    return RunCli(args, std::cin, out, err);
}

}  // namespace vorn
