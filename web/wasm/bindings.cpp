// The page's module: the core and the page session, bound for JavaScript.
#include <emscripten/bind.h>

#include "core/text/message_text.h"
#include "web/wasm/web_session.h"

namespace vorn {
namespace {

using emscripten::val;

// steps crosses as a double because a JavaScript number is one: a count beyond an int's 2147483647
// survives, exact up to 2 to the power 53. runEndText reads the same four keys back, so a key
// renamed here must be renamed there too.
val ReportValue(const RunReport& report) {
    val result = val::object();
    result.set("stop", static_cast<int>(report.stop));
    result.set("steps", static_cast<double>(report.steps));
    result.set("cell", int{report.cell});
    result.set("writer", int{report.writer});
    return result;
}

// The two fields are set apart from each other, so a load that succeeded can still bring messages:
// the page has to look at loaded, not at whether message is empty.
val LoadValue(const PageLoad& load) {
    val result = val::object();
    result.set("loaded", load.loaded);
    result.set("message", load.message);
    return result;
}

// Flat triples (kind, from, to): one array instead of an object a token.
val Tokens(const std::string& source) {
    // Token n stands at 3n, 3n + 1 and 3n + 2, so the second token's kind is flat[3]. The kind is
    // the plain number of the enumerator: reordering that enum changes what the page receives.
    std::vector<int> flat;
    for (const SourceToken& token : SourceTokens(source)) {
        flat.push_back(static_cast<int>(token.kind));
        flat.push_back(static_cast<int>(token.from));
        flat.push_back(static_cast<int>(token.to));
    }
    return val::array(flat);
}

// The errors, then the warnings, each with its severity.
val Problems(const PageSession& session, const std::string& source) {
    const SourceProblems problems = session.Problems(source);
    val result = val::array();
    const auto add = [&result](const std::vector<SourceError>& list, const char* severity) {
        for (const SourceError& error : list) {
            val item = val::object();
            item.set("line", static_cast<int>(error.line));
            item.set("column", static_cast<int>(error.column));
            item.set("message", error.message);
            item.set("severity", std::string(severity));
            result.call<void>("push", item);
        }
    };
    add(problems.errors, "error");
    add(problems.warnings, "warning");
    return result;
}

// The cells and registers that the last call changed, as two bit strings
// (cell 0 and RA first).
val Changes(const StateChanges& changes) {
    // Each string has one character for every cell or register, changed or not, so the page can
    // index it by number: with only cells 0 and 2 changed, cells starts with 101 and goes on in
    // zeros.
    std::string cells(kMemoryCells, '0');
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        if (changes.cells.test(cell)) cells[cell] = '1';
    std::string registers(kRegisterCount, '0');
    for (std::size_t i = 0; i < kRegisterCount; ++i)
        if (changes.registers.test(i)) registers[i] = '1';
    val result = val::object();
    result.set("cells", cells);
    result.set("registers", registers);
    return result;
}

val TaskValue(PageSession& session, const std::string& name, const std::string& text) {
    val result = val::object();
    // Open keeps the earlier task when the new text yields none, so the result can hold errors
    // together with the title and cases of the task opened before. Only a session with no task yet
    // stops after errors.
    result.set("errors", session.Task().Open(name, text));
    if (!session.Task().IsOpen()) return result;
    const Task& task = session.Task().Current();
    result.set("title", task.title);
    result.set("statement", task.statement);
    val cases = val::array();
    // The names go in the task's order, so a name's index here is the index that openCase takes.
    for (const TaskCase& c : task.cases) cases.call<void>("push", c.name);
    result.set("cases", cases);
    return result;
}

val CheckValue(PageSession& session, const std::string& source) {
    val result = val::array();
    for (const PageCase& c : session.Task().Check(source)) {
        val item = val::object();
        item.set("name", c.name);
        item.set("passed", c.passed);
        item.set("points", c.points);
        item.set("message", c.message);
        result.call<void>("push", item);
    }
    return result;
}

// Cell 0 is a real answer, so a line without a word gives -1: the page must compare with that, not
// test for a falsy value.
int CellOfLine(const PageSession& session, int line) {
    const auto cell = session.CellOfLine(static_cast<std::size_t>(line));
    return cell ? *cell : -1;
}

// The strings are the names the page calls, so they change only together with its scripts. A
// PageSession that the page makes with new lives in the module's memory, and the page has to call
// delete() on it to free it.
EMSCRIPTEN_BINDINGS(vorn_page) {
    emscripten::function("sourceTokens", &Tokens);
    emscripten::class_<PageSession>("PageSession")
        .constructor<>()
        .function("assembleAndLoad",
                  emscripten::optional_override([](PageSession& s, const std::string& source) {
                      return LoadValue(s.AssembleAndLoadSource(source));
                  }))
        .function("loadTestFile", emscripten::optional_override(
                                      [](PageSession& s, const std::string& name, const std::string& bytes) {
                                          // Embind encodes a JavaScript string as UTF-8 but copies
                                          // a Uint8Array byte for byte, so a file in another
                                          // encoding has to come as a byte array to be written
                                          // unchanged.
                                          return LoadValue(s.LoadTestFileBytes(name, bytes));
                                      }))
        .function("sourceProblems", &Problems)
        .function("openTask", &TaskValue)
        .function("checkTask", &CheckValue)
        .function("openCase",
                  emscripten::optional_override([](PageSession& s, int index, const std::string& source) {
                      // A negative index becomes a huge std::size_t, which OpenCase refuses like
                      // any index past the last case. An empty string means that the case now
                      // stands in this session's own machine.
                      return s.Task().OpenCase(static_cast<std::size_t>(index), source, s.Machine());
                  }))
        .function("cellOfLine", &CellOfLine)
        .function("lineOfCell", emscripten::optional_override([](const PageSession& s, int cell) {
                      // The cast keeps the low eight bits, here and in the other calls that take a
                      // cell: 256 would mean cell 0, so the page has to pass a real cell number.
                      return static_cast<int>(s.LineOfCell(static_cast<std::uint8_t>(cell)));
                  }))
        .function("labelsOfCell", emscripten::optional_override([](const PageSession& s, int cell) {
                      return s.LabelsOfCell(static_cast<std::uint8_t>(cell));
                  }))
        .function("memoryRow", emscripten::optional_override([](const PageSession& s, int cell) {
                      return s.MemoryRowLine(static_cast<std::uint8_t>(cell));
                  }))
        .function("registerText", &PageSession::RegisterText)
        .function("runEndText",
                  emscripten::optional_override([](const PageSession& s, const val& report, bool stopped) {
                      // Rebuilds the report from an object shaped as ReportValue makes it. The
                      // cast doesn't check the stop number, so it has to come back unchanged; the
                      // steps go as an argument of their own, not in r.
                      RunReport r;
                      r.stop = static_cast<RunStop>(report["stop"].as<int>());
                      r.cell = static_cast<std::uint8_t>(report["cell"].as<int>());
                      r.writer = static_cast<std::uint8_t>(report["writer"].as<int>());
                      return s.RunEndText(r, stopped,
                                          static_cast<std::uint64_t>(report["steps"].as<double>()));
                  }))
        .function("stepBackRefusedText", emscripten::optional_override([](const PageSession& s) {
                      return StepBackRefusedText(1, s.Machine().HistoryDepth());
                  }))
        .function("backToWriteText",
                  emscripten::optional_override([](const PageSession& s, int cell, bool found) {
                      return s.BackToWriteText(static_cast<std::uint8_t>(cell), found);
                  }))
        .function("step", emscripten::optional_override([](PageSession& s) { s.Machine().Step(); }))
        .function("stepBack",
                  emscripten::optional_override([](PageSession& s) { return s.Machine().StepBack(); }))
        .function("run", emscripten::optional_override([](PageSession& s, double maxSteps) {
                      return ReportValue(s.Machine().Run(maxSteps));
                  }))
        .function("runUntil", emscripten::optional_override([](PageSession& s, int cell, double maxSteps) {
                      return ReportValue(s.Machine().RunUntil(static_cast<std::uint8_t>(cell), maxSteps));
                  }))
        .function("continueRun", emscripten::optional_override([](PageSession& s, double maxSteps) {
                      return ReportValue(s.Machine().ContinueRun(maxSteps));
                  }))
        .function("toggleBreakpoint", emscripten::optional_override([](PageSession& s, int cell) {
                      // Returns nothing: the page asks isBreakpoint for the state after the
                      // toggle.
                      s.Machine().ToggleBreakpoint(static_cast<std::uint8_t>(cell));
                  }))
        .function("isBreakpoint", emscripten::optional_override([](const PageSession& s, int cell) {
                      return s.Machine().IsBreakpoint(static_cast<std::uint8_t>(cell));
                  }))
        .function("toggleWatchpoint", emscripten::optional_override([](PageSession& s, int cell) {
                      s.Machine().ToggleWatchpoint(static_cast<std::uint8_t>(cell));
                  }))
        .function("isWatchpoint", emscripten::optional_override([](const PageSession& s, int cell) {
                      return s.Machine().IsWatchpoint(static_cast<std::uint8_t>(cell));
                  }))
        .function("backToWrite", emscripten::optional_override([](PageSession& s, int cell) {
                      return s.Machine().BackToWrite(WriteTarget::Cell(static_cast<std::uint8_t>(cell)));
                  }))
        .function("clearBreakpoints",
                  emscripten::optional_override([](PageSession& s) { s.Machine().ClearBreakpoints(); }))
        .function("historyDepth", emscripten::optional_override([](const PageSession& s) {
                      // A double reaches the page as an ordinary number, whatever integer type the
                      // depth has.
                      return static_cast<double>(s.Machine().HistoryDepth());
                  }))
        .function("explainNext", emscripten::optional_override(
                                     [](const PageSession& s) { return s.Machine().ExplainNext(); }))
        .function("sak", emscripten::optional_override(
                             [](const PageSession& s) { return int{s.Machine().State().SAK}; }))
        .function("lastChanges", emscripten::optional_override(
                                     [](const PageSession& s) { return Changes(s.Machine().LastChanges()); }))
        .function("lastSliceChanges", emscripten::optional_override([](const PageSession& s) {
                      // Gives the same pair of bit strings as lastChanges, so the page can read
                      // both alike.
                      return Changes(s.Machine().LastSliceChanges());
                  }));
}

}  // namespace
}  // namespace vorn
