/*
 * Turns a machine state and a run's summary into text, as tab-separated lines or as a JSON object
 * on one line. The text is appended to the caller's string; nothing here writes to a stream. The
 * JSON is built from small helpers that end their member with a comma, so that they can be chained
 * without knowing what follows. AppendOutcome breaks that chain: it writes the last member without
 * a comma and closes the object, so it has to come last. The full dump and the short summary share
 * it, as they share the file name at the front.
 */
#include "cli/state_dump.h"

#include "core/machine/operations.h"
#include "core/text/instruction_text.h"
#include "core/text/memory_text.h"
#include "core/text/name_text.h"

namespace vorn {

void AppendStateDump(std::string& out, const MachineState& state) {
    for (const std::string& line : RegisterLines(state)) {
        out += line;
        out += '\n';
    }
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        out += AddressLabel(static_cast<std::uint8_t>(cell));
        for (const std::string& text : MemoryRowTexts(state.Memory[cell])) {
            out += '\t';
            out += text;
        }
        out += '\n';
    }
}

void AppendDisassembly(std::string& out, const MachineState& state, std::uint8_t from, std::uint8_t to) {
    // The counter is wider than to: an 8-bit one would wrap from 255 to 0 and the loop would never
    // end when to is 255. When from is above to, nothing is appended.
    for (unsigned cell = from; cell <= to; ++cell) {
        const std::uint16_t word = Pattern(state.Memory[cell]);
        out += AddressLabel(static_cast<std::uint8_t>(cell));
        out += '\t';
        out += OctalWord(word);
        out += '\t';
        // The text depends on cell 0 as well as on the word: its low eight bits go along with
        // every instruction.
        out += InstructionText(word, static_cast<std::uint8_t>(state.Memory[0]));
        out += '\n';
    }
}

}  // namespace vorn

namespace vorn {
namespace {

// The names carry their own quotes while null stays bare, so the caller can append the result as a
// finished JSON value.
const char* StopName(const std::optional<RunStop>& stop) {
    if (!stop) return "null";
    switch (*stop) {
        case RunStop::kHalt:
            return "\"halt\"";
        case RunStop::kStepBound:
            return "\"step-limit\"";
        case RunStop::kBreakpoint:
            return "\"breakpoint\"";
        case RunStop::kWatchpoint:
            return "\"watch\"";
        default:
            return "\"cell\"";
    }
}

void AppendWatch(std::string& out, const std::optional<WatchHit>& watch) {
    out += "\"watch\":";
    // Both numbers are 8 bits wide; std::to_string promotes them to int, so they come out as
    // digits and not as characters.
    if (watch)
        out += "{\"cell\":" + std::to_string(watch->cell) +
               ",\"instruction\":" + std::to_string(watch->writer) + "}";
    else
        out += "null";
    out += ',';
}

// The operations by their mnemonics, in the order of their codes.
void AppendStatistics(std::string& out, const std::optional<RunStatistics>& statistics) {
    out += "\"statistics\":";
    if (!statistics) {
        out += "null,";
        return;
    }
    out += "{\"instructions\":" + std::to_string(statistics->instructions) + ",\"operations\":{";
    // The code indexes the counts and kOperations alike, so kOperations needs an entry for each
    // count.
    for (unsigned code = 0; code < statistics->operations.size(); ++code) {
        if (code > 0) out += ',';
        out += '"';
        out += kOperations[code].mnemonic;
        out += "\":" + std::to_string(statistics->operations[code]);
    }
    out += "}},";
}

// The name goes out unescaped, so it must hold nothing that JSON would need escaped. A bool passed
// as the value prints as 0 or 1.
void Field(std::string& out, std::string_view name, std::int64_t value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    out += ',';
}

// A string member, its text escaped as JSON needs whatever bytes it holds.
void StringField(std::string& out, std::string_view name, std::string_view text) {
    out += '"';
    out += name;
    out += "\":";
    AppendJsonString(out, text);
    out += ',';
}

template <class T>
void OptionalField(std::string& out, std::string_view name, const std::optional<T>& value) {
    if (value)
        Field(out, name, *value);
    else
        (((out += '"') += name) += "\":null,");
}

void AppendFailures(std::string& out, const std::vector<FailedExpectation>& failures) {
    out += "\"failures\":[";
    for (const FailedExpectation& failure : failures) {
        out += '{';
        StringField(out, "what", failure.what);
        OptionalField(out, "cell", failure.cell);
        Field(out, "expected", failure.expected);
        OptionalField(out, "actual", failure.actual);
        StringField(out, "message", failure.message);
        // The last StringField left a comma at the end; it becomes the closing brace, so
        // "message":"x", turns into "message":"x"}.
        out.back() = '}';
        out += ',';
    }
    // Drops the comma after the last object. With no failures the last character is the opening
    // bracket, which must stay.
    if (!failures.empty()) out.pop_back();
    out += "],";
}

// The members that name the file under --each, each followed by a comma.
void AppendFileMembers(std::string& out, const DumpSummary& summary) {
    if (!summary.file) return;
    AppendJsonFileName(out, *summary.file);
    out += ',';
}

// The object's last members and its end.
void AppendOutcome(std::string& out, const DumpSummary& summary) {
    Field(out, "failed_expectations", static_cast<std::int64_t>(summary.failedExpectations));
    AppendFailures(out, summary.failures);
    out += "\"status\":";
    out += std::to_string(summary.status);
    out += "}\n";
}

}  // namespace

void AppendJsonDump(std::string& out, const MachineState& state, const DumpSummary& summary) {
    const RegisterValues registers = RegistersOf(state);
    out += '{';
    AppendFileMembers(out, summary);
    for (const RegisterInfo& r : kRegisters) Field(out, r.text, RegisterValue(registers, r.name));
    for (const FlagInfo& flag : kFlags) Field(out, flag.text, (state.RP & flag.bit) != 0);
    out += "\"memory\":[";
    for (int cell = 0; cell < kMemoryCells; ++cell) {
        if (cell > 0) out += ',';
        out += std::to_string(state.Memory[cell]);
    }
    out += "],\"halted\":";
    // An empty optional equals no value, so this is false before the first run.
    out += summary.lastStop == RunStop::kHalt ? "true" : "false";
    out += ",\"stop\":";
    out += StopName(summary.lastStop);
    out += ',';
    AppendWatch(out, summary.watch);
    AppendStatistics(out, summary.statistics);
    Field(out, "executed", static_cast<std::int64_t>(summary.executed));
    out += "\"found\":[";
    for (std::size_t i = 0; i < summary.found.size(); ++i) {
        // One inner array for each find, kept even when it found nothing: cells 3 and 7, then
        // none, give [[3,7],[]].
        out += i > 0 ? ",[" : "[";
        for (std::size_t j = 0; j < summary.found[i].size(); ++j) {
            if (j > 0) out += ',';
            out += std::to_string(summary.found[i][j]);
        }
        out += ']';
    }
    out += "],";
    AppendOutcome(out, summary);
}

void AppendJsonSummary(std::string& out, const DumpSummary& summary) {
    out += '{';
    AppendFileMembers(out, summary);
    Field(out, "executed", static_cast<std::int64_t>(summary.executed));
    AppendOutcome(out, summary);
}

}  // namespace vorn
