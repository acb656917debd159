// vorn-cli's argument parsing on arbitrary argument lists: the input is split
// at NUL bytes into arguments. Every list must give an invocation, a request
// for help or a usage error, never anything else; an invocation must hold
// only values that its commands can take, and must read back the same when
// written out again as arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/cli_arguments.h"
#include "core/support/overloaded.h"
#include "fuzz/fuzz_check.h"

namespace vorn::fuzz {
namespace {

// N NUL bytes give N + 1 arguments, empty ones included: "a", NUL, NUL, "b" gives "a", "" and "b".
// Empty input gives no argument at all. The views point into the input, which must outlive them.
std::vector<std::string_view> Split(std::string_view input) {
    std::vector<std::string_view> args;
    if (input.empty()) return args;
    for (std::size_t from = 0;;) {
        const std::size_t nul = input.find('\0', from);
        // Without a further NUL, nul is npos and the length is huge; substr cuts it at the end of
        // the input, which gives the last argument.
        args.push_back(input.substr(from, nul - from));
        if (nul == std::string_view::npos) return args;
        // After a trailing NUL, from equals the input's size. substr allows that and gives an
        // empty last argument, then the loop ends.
        from = nul + 1;
    }
}

// Checks the ranges that a parsed command must keep. Commands without a rule here fall to the
// generic lambda at the end, so a new command type compiles unchecked until it gets a lambda of
// its own.
void CheckCommand(const Command& command) {
    std::visit(Overloaded{
                   [](const StepCommand& step) { Require(step.count >= 1, "a step of no instruction"); },
                   [](const FindCommand& find) {
                       const int b = find.base;
                       Require(b == 4 || b == 8 || b == 10 || b == 16, "a search in another base");
                   },
                   [](const DisasmCommand& disasm) {
                       Require(disasm.from <= disasm.to, "cells the wrong way round");
                   },
                   [](const BackCommand& back) { Require(back.count >= 1, "a step back of no instruction"); },
                   [](const ExpectCommand& expect) {
                       const bool flag = expect.what.kind == Checked::Kind::kFlag;
                       const bool isRegister = expect.what.kind == Checked::Kind::kRegister;
                       // Read for every kind, but the name counts only together with isRegister
                       // below.
                       const RegisterName name = expect.what.Name();
                       const bool byte =
                           isRegister && (name == RegisterName::kRA || name == RegisterName::kPC ||
                                          name == RegisterName::kSAK);
                       const bool rp = isRegister && name == RegisterName::kRP;
                       // The allowed range follows the target: 0 to 1 for a flag, 0 to 7 for RP, 0
                       // to 255 for RA, PC and SAK. The rest take -32768 to 65535, so a 16-bit
                       // word may be written signed or unsigned: -1 and 65535 both pass.
                       const std::int32_t low = flag || byte || rp ? 0 : -32768;
                       const std::int32_t high = flag ? 1 : rp ? 7 : byte ? 255 : 65535;
                       Require(expect.value >= low && expect.value <= high, "an expected value out of range");
                       Require(expect.what.IsCell() || expect.cell == 0, "a cell for a register");
                       // A label stands in place of a cell number, so the number must still be 0
                       // beside it.
                       Require(!expect.label || (expect.what.IsCell() && expect.cell == 0),
                               "a label for a register, or beside a cell's number");
                       Require(expect.text.find('=') != std::string::npos, "an expectation without its =");
                   },
                   [](const auto&) {},
               },
               command);
}

// How back-to-write names what it goes back to.
std::string WriteTarget(const BackToWriteCommand& c) {
    // The label goes first, since a labelled target would otherwise be written as a number and
    // lose its name. Cell 5 without a label gives "M5"; a register gives its described text.
    if (c.label) return c.label->text;
    if (c.what.IsCell()) return "M" + std::to_string(c.cell);
    return std::string(Describe(c.what.Name()).text);
}

// The canonical argument list of an invocation.
std::vector<std::string> Written(const Invocation& invocation) {
    std::vector<std::string> args;
    // An unbounded run is written by leaving the option out, so parsing without it must give
    // kUnbounded again for the round trip to hold.
    if (invocation.maxSteps != kUnbounded) {
        args.insert(args.end(), {"--max-steps", std::to_string(invocation.maxSteps)});
    }
    if (invocation.json) args.emplace_back("--json");
    if (invocation.dumps) args.emplace_back("--dump");
    if (invocation.trace)
        args.push_back(invocation.traceFile.empty() ? "--trace" : "--trace=" + invocation.traceFile);
    if (!invocation.eachFiles.empty()) {
        args.emplace_back("--each");
        args.insert(args.end(), invocation.eachFiles.begin(), invocation.eachFiles.end());
        // Ends the file list; without it the commands that follow could be read as further files.
        args.emplace_back("--");
    }
    if (invocation.eachFrom) args.insert(args.end(), {"--each-from", *invocation.eachFrom});
    for (const Command& command : invocation.commands) {
        // There is no generic lambda here, so a new command type does not compile until its
        // written form is added.
        std::visit(
            Overloaded{
                [&](const LoadCommand& c) {
                    args.insert(args.end(), {"load", c.file});
                },
                [&](const RunCommand&) { args.emplace_back("run"); },
                [&](const StepCommand& c) {
                    args.insert(args.end(), {"step", std::to_string(c.count)});
                },
                [&](const FindCommand& c) {
                    args.insert(args.end(),
                                {"find", std::to_string(c.base), c.text, std::to_string(c.start)});
                },
                [&](const DisasmCommand& c) {
                    args.insert(args.end(), {"disasm", std::to_string(c.from), std::to_string(c.to)});
                },
                [&](const BackCommand& c) {
                    args.insert(args.end(), {"back", std::to_string(c.count)});
                },
                [&](const BreakCommand& c) {
                    args.insert(args.end(), {"break", std::to_string(c.cell)});
                },
                [&](const UntilCommand& c) {
                    args.insert(args.end(), {"until", std::to_string(c.cell)});
                },
                [&](const ExpectCommand& c) {
                    args.insert(args.end(), {"expect", c.text});
                },
                [&](const SetCommand& c) {
                    args.insert(args.end(), {"set", c.text});
                },
                [&](const WatchCommand& c) {
                    args.insert(args.end(), {"watch", c.label ? c.label->text : std::to_string(c.cell)});
                },
                [&](const BackToWriteCommand& c) {
                    args.insert(args.end(), {"back-to-write", WriteTarget(c)});
                },
            },
            command);
    }
    return args;
}

// Checks the invocation's own rules and each command first, then writes it out, parses that and
// compares. The comparison is by value, so an option that Written omits shows up as a difference
// once it is set.
void CheckInvocation(const Invocation& invocation) {
    Require(invocation.maxSteps >= 1, "a bound of no step");
    Require(!invocation.commands.empty() || invocation.Each(), "an invocation without commands");
    Require(invocation.eachFiles.empty() || !invocation.eachFrom, "two lists of files");
    Require(!invocation.dumps || invocation.Each(), "a dump per file without files");
    // Such a name would end the list early when Written puts the files before its closing "--".
    for (const std::string& file : invocation.eachFiles) Require(file != "--", "a file named --");
    for (const Command& command : invocation.commands) CheckCommand(command);
    const std::vector<std::string> written = Written(invocation);
    // The views borrow the strings in written, which must stay unchanged while they are parsed.
    const std::vector<std::string_view> views(written.begin(), written.end());
    const ParsedArguments again = ParseArguments(views);
    const auto* same = std::get_if<Invocation>(&again);
    // The pointer is null when the written list parses as help or as a usage error; testing it
    // first keeps the comparison from dereferencing it.
    Require(same != nullptr && *same == invocation, "the invocation reads back otherwise");
}

}  // namespace
}  // namespace vorn::fuzz

// Splits the input, parses it and checks the outcome by its kind. A request for help passes with
// no further check. Broken rules end the process in Require, so returning 0 means that they held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    const auto args = fuzz::Split(std::string_view(reinterpret_cast<const char*>(data), size));
    const ParsedArguments parsed = ParseArguments(args);
    if (const auto* invocation = std::get_if<Invocation>(&parsed)) {
        fuzz::CheckInvocation(*invocation);
    } else if (const auto* error = std::get_if<UsageError>(&parsed)) {
        fuzz::Require(!error->reason.empty(), "a usage error without its reason");
    }
    return 0;
}
