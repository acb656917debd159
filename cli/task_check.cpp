/*
 * Carries out the check command: it parses the arguments, reads the task, runs the submissions on
 * several threads and prints one report. RunTaskCheck hands the parsed request to Check, which
 * lets CheckAll fill a list indexed by file and then writes from that list, so the report follows
 * the command line. A refused argument ends the command before the task is read. IsTaskCheck scans
 * the same list beforehand without parsing it, so it has to agree with the parser on which options
 * take a value.
 */
#include "cli/task_check.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_runner.h"
#include "cli/output.h"
#include "core/asm/reason_keeping_buffer.h"
#include "core/support/argument_kit.h"
#include "core/task/task_reader.h"
#include "core/task/task_report.h"
#include "core/text/argument_text.h"
#include "core/text/message_text.h"
#include "core/text/name_text.h"

namespace vorn {
namespace {

// kText also stands for no form chosen yet, which is how ParseCheckOption tells a first choice
// from a conflicting one.
enum class ReportForm { kText, kJson, kCsv };

struct CheckRequest {
    ReportForm form = ReportForm::kText;
    // When empty, the task keeps its own limit.
    std::optional<std::uint64_t> maxSteps;
    unsigned jobs = 0;  // 0: as many as the machine has cores
    std::string task;
    std::vector<std::string> files;
};

// An option that takes a value must be listed here. Otherwise IsTaskCheck would take the 4 of
// "--jobs 4 check" for the command.
bool IsValueOption(std::string_view arg) {
    return arg == "--max-steps" || arg == "--jobs";
}

// A count after --max-steps or --jobs: a decimal number above zero.
std::uint64_t Count(ArgumentCursor& cursor, std::string_view option) {
    // The end is tested before Next, so a missing count is refused in the same way as a malformed
    // one or a zero.
    const auto value = cursor.AtEnd() ? std::nullopt : DecimalValue<std::uint64_t>(cursor.Next());
    if (!value || *value == 0) throw ArgumentRefusal{OptionWithoutCountText(option)};
    return *value;
}

void ParseCheckOption(std::string_view option, ArgumentCursor& cursor, CheckRequest& request) {
    if (option == "--json" || option == "--csv") {
        const ReportForm form = option == "--json" ? ReportForm::kJson : ReportForm::kCsv;
        // Repeating the same form is accepted; only a change from one to the other is refused.
        if (request.form != ReportForm::kText && request.form != form)
            throw ArgumentRefusal{std::string(kJsonWithCsv)};
        request.form = form;
    } else if (option == "--jobs") {
        // The limit is applied in 64 bits, before the cast: 4294967297 becomes 1024, where a cast
        // to 32 bits alone would leave 1.
        request.jobs = static_cast<unsigned>(std::min<std::uint64_t>(Count(cursor, option), 1024));
    } else if (option == "--max-steps") {
        request.maxSteps = Count(cursor, option);
    } else {
        throw ArgumentRefusal{NotACheckOptionText(option)};
    }
}

// The options before check, then the task and at least one submission.
CheckRequest ParseCheck(std::span<const std::string_view> args) {
    CheckRequest request;
    ArgumentCursor cursor(args);
    while (!cursor.AtEnd() && cursor.Peek() != "check") ParseCheckOption(cursor.Next(), cursor, request);
    // Steps over the word check itself. From here on no word goes to ParseCheckOption, so options
    // count only before it.
    if (!cursor.AtEnd()) cursor.Next();
    request.task = std::string(cursor.Required(kCheckWithoutFiles));
    request.files.emplace_back(cursor.Required(kCheckWithoutFiles));
    while (!cursor.AtEnd()) request.files.emplace_back(cursor.Next());
    return request;
}

using ParsedCheck = std::variant<CheckRequest, UsageError>;

// Every file checked, on as many threads as asked; the results in the order
// of the files, whatever the threads.
std::vector<CheckedSubmission> CheckAll(const Task& task, const CheckRequest& request) {
    // Sized before any thread starts: each thread writes only the elements whose index it drew, so
    // the list needs no lock and never reallocates.
    std::vector<CheckedSubmission> checked(request.files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one thread. A thread that draws an index past
        // the end is finished.
        for (std::size_t i = next++; i < checked.size(); i = next++) {
            checked[i].file = request.files[i];
            checked[i].result = CheckSubmission(task, ProgramFromFile(request.files[i]));
        }
    };
    // hardware_concurrency may give 0 when the number is not known; that counts as 1.
    unsigned threads = request.jobs != 0 ? request.jobs : std::max(1U, std::thread::hardware_concurrency());
    // No more threads than files: with 8 cores and 3 files it is 3, two started below and the
    // calling one.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, checked.size()));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;  // WebAssembly without threads: every file on this one
#endif
    // Joined however this ends (std::jthread is not in every standard library).
    struct Pool {
        // Destroying a std::thread that is still joinable ends the program. The pool is declared
        // after next and work, so it is destroyed, and its threads joined, before those two go
        // away.
        std::vector<std::thread> threads;
        ~Pool() {
            for (std::thread& t : threads)
                if (t.joinable()) t.join();
        }
    } pool;
    // Starts at 1 because the calling thread does its share too.
    for (unsigned t = 1; t < threads; ++t) pool.threads.emplace_back(work);
    work();
    return checked;
}

// The errors of programs that could not run, each line as vorn-asm or the
// loader gives it.
void ReportFailures(const std::vector<CheckedSubmission>& checked, std::ostream& err) {
    for (const CheckedSubmission& s : checked) {
        // A submission without cases gets an empty message, which the newline test below then
        // skips.
        const std::string& message = s.result.cases.empty() ? std::string() : s.result.cases.front().message;
        if (s.result.points != 0 || message.find('\n') == std::string::npos) continue;
        bool program = true;
        // The message is printed once for the file, and only if every case gave the same one;
        // differing messages are left to the report.
        for (const CaseResult& r : s.result.cases) program = program && r.message == message;
        if (program) err << EscapedName(s.file) << ": " << message << '\n';
    }
}

int Check(const CheckRequest& request, std::ostream& stream, std::ostream& err) {
    const TaskReading reading = ReadTaskFile(request.task);
    if (!reading.task) {
        for (const TaskError& e : reading.errors) err << TaskErrorLine(request.task, e) << '\n';
        return static_cast<int>(ExitStatus::kOperationError);
    }
    Task task = *reading.task;
    // The command line wins over the limit in the task.
    if (request.maxSteps) task.maxSteps = request.maxSteps;
    const std::vector<CheckedSubmission> checked = CheckAll(task, request);
    ReportFailures(checked, err);
    Output out(&stream);
    if (request.form == ReportForm::kCsv) out.Append(CsvHeader(task));
    bool allPassed = true;
    for (const CheckedSubmission& s : checked) {
        allPassed = allPassed && s.result.AllPassed();
        switch (request.form) {
            case ReportForm::kText:
                out.Append(SubmissionReport(task, s));
                break;
            case ReportForm::kJson:
                out.Append(SubmissionJson(task, s));
                break;
            case ReportForm::kCsv:
                out.Append(CsvRow(task, s));
                break;
        }
    }
    if (request.form == ReportForm::kText) out.Append(ClassSummary(checked));
    // The results of Append can be ignored above, since a stream that failed earlier makes this
    // Flush fail too. The second flush pushes out what the stream itself still buffers. A failed
    // write takes precedence over the result of the check.
    if (!out.Flush() || !stream.flush()) {
        err << UnhandledErrorLine(OutputNotWrittenText(WriteFailureOf(stream))) << '\n';
        return static_cast<int>(ExitStatus::kUnhandledError);
    }
    return static_cast<int>(allPassed ? ExitStatus::kSuccess : ExitStatus::kExpectationFailed);
}

}  // namespace

bool IsTaskCheck(std::span<const std::string_view> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Steps over the value as well, so that it is not mistaken for the command. Other options
        // pass unjudged; an unknown one is left for ParseCheck to refuse.
        if (IsValueOption(args[i])) {
            ++i;
            continue;
        }
        if (!args[i].starts_with("--")) return args[i] == "check";
    }
    return false;
}

int RunTaskCheck(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const ParsedCheck parsed = ParseRefusable<ParsedCheck>([args] { return ParseCheck(args); });
    if (const auto* refused = std::get_if<UsageError>(&parsed)) {
        err << CliRefusalText(refused->reason);
        return static_cast<int>(ExitStatus::kUsage);
    }
    return Check(std::get<CheckRequest>(parsed), out, err);
}

}  // namespace vorn
