/*
 * Parses the text of a task file into a Task, or into a list of errors with their positions.
 * ReadTask runs a TaskParser over the text line by line: ReadLine picks the handler by the keyword
 * and by whether a case has begun, and the handlers pull words, counts, places and values off a
 * LineCursor. A broken line throws a LineError, which Read records before going on, so one pass
 * reports many errors. Finish then makes the checks that need the whole file and builds the
 * statement text. The task is handed out only when no error was recorded.
 */
#include "core/task/task_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/asm/source_file.h"
#include "core/task/task_place.h"

namespace vorn {
namespace {

constexpr std::uint64_t kLargestCount = 1'000'000'000'000ULL;
constexpr int kLargestPoints = 1000;

// Columns count characters, not bytes: UTF-8 continuation bytes (10xxxxxx) add nothing, so an
// offset of 4 bytes, past two Cyrillic letters, is column 3. The first column is 1.
std::size_t ColumnAt(std::string_view line, std::size_t offset) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0U) != 0x80U) ++column;
    return column;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A line without its comment (from a ";" on).
std::string_view WithoutComment(std::string_view line) {
    return line.substr(0, line.find(';'));
}

// Folds only A to Z, enough for the keywords, which are ASCII; other bytes must match exactly.
bool SameWord(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

// A line of the file being read: its text and a cursor over it.
class LineCursor {
public:
    // The line is only viewed, so its text must outlive the cursor. at_ never passes the end of
    // line_, which keeps the substr calls below within range.
    LineCursor(std::string_view line, std::size_t number) : line_(line), number_(number) {}

    void SkipBlanks() {
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ >= line_.size();
    }
    char Peek() {
        SkipBlanks();
        return at_ < line_.size() ? line_[at_] : '\0';
    }
    bool Take(std::string_view text) {
        SkipBlanks();
        if (line_.substr(at_, text.size()) != text) return false;
        at_ += text.size();
        return true;
    }
    // The characters up to the next blank (or one of stops).
    std::string_view Word(std::string_view stops = {}) {
        // An empty result means that the line has ended or a stop character stands here; Count and
        // Value test for it.
        SkipBlanks();
        const std::size_t begin = at_;
        while (at_ < line_.size() && !IsBlank(line_[at_]) && stops.find(line_[at_]) == std::string_view::npos)
            ++at_;
        return line_.substr(begin, at_ - begin);
    }
    // A place's name: up to a blank, "=", "," or "..".
    std::string_view Name() {
        SkipBlanks();
        const std::size_t begin = at_;
        // A single dot belongs to the name; only two in a row end it, so M48..M57 gives M48 and
        // leaves ".." for Unchanged to take.
        while (at_ < line_.size() && !IsBlank(line_[at_]) && line_[at_] != '=' && line_[at_] != ',' &&
               line_.substr(at_, 2) != "..")
            ++at_;
        return line_.substr(begin, at_ - begin);
    }
    std::string_view Rest() {
        SkipBlanks();
        return Trimmed(line_.substr(at_));
    }
    TaskPosition Here() {
        SkipBlanks();
        return {number_, ColumnAt(line_, at_)};
    }
    // part must be a view into this very line, such as a word this cursor returned: the column
    // comes from the distance between the two pointers.
    TaskPosition At(std::string_view part) const {
        return {number_, ColumnAt(line_, static_cast<std::size_t>(part.data() - line_.data()))};
    }

private:
    std::string_view line_;
    std::size_t number_;
    std::size_t at_ = 0;
};

// Thrown to abandon a line; Read is where it is caught, so one line yields one error at most.
struct LineError {
    TaskPosition position;
    std::string message;
};

std::string Quoted(std::string_view text) {
    return "«" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "…»" : "»");
}

// The inputs of a case's second run, begun at their first set line.
std::vector<TaskAssignment>& RerunInputs(TaskCase& c) {
    // Creating the list here keeps "no set after rerun" apart from a given list: without one, the
    // second run gets the first run's inputs again.
    if (!c.rerunInputs) c.rerunInputs.emplace();
    return *c.rerunInputs;
}

class TaskParser {
public:
    explicit TaskParser(std::string_view text) : text_(text) {}

    TaskReading Read();

private:
    void ReadLine(std::string_view line);
    void Statement(LineCursor& cursor);
    void Heading(std::string_view keyword, LineCursor& cursor);
    void CaseLine(std::string_view keyword, LineCursor& cursor);
    void NewCase(LineCursor& cursor);
    void Assignments(LineCursor& cursor, std::vector<TaskAssignment>& into, std::string_view keyword);
    void Unchanged(LineCursor& cursor);
    void Halt(LineCursor& cursor);
    std::uint64_t Count(LineCursor& cursor, std::uint64_t largest);
    std::int32_t Value(LineCursor& cursor);
    TaskPlace Place(LineCursor& cursor);
    void End(LineCursor& cursor);
    // Never returns, and the code after its calls relies on that, for instance when Place
    // dereferences its optional.
    void Fail(TaskPosition position, std::string message) { throw LineError{position, std::move(message)}; }
    TaskCase& Current() { return task_.cases.back(); }
    void Finish();

    // text_ and statementLines_ view the caller's text, which must live until Read returns; the
    // title, the statement and the case names are copied out of it.
    std::string_view text_;
    Task task_;
    std::vector<TaskError> errors_;
    std::size_t lineNumber_ = 0;
    bool inStatement_ = false;
    // Stays set after the statement closes, unlike inStatement_, so that a second statement is
    // refused.
    bool statementGiven_ = false;
    std::size_t statementLine_ = 0;
    std::vector<std::string_view> statementLines_;
};

TaskReading TaskParser::Read() {
    std::string_view text = text_;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (const auto stop = text.find('\x1A'); stop != std::string_view::npos) text = text.substr(0, stop);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber_;
        try {
            ReadLine(text.substr(begin, end - begin));
        } catch (const LineError& error) {
            errors_.push_back({error.position, error.message});
        }
        begin = end + 1;
    }
    Finish();
    TaskReading reading;
    reading.errors = std::move(errors_);
    // Handlers may have changed task_ before they failed, so after any error it is withheld whole.
    if (reading.errors.empty()) reading.task = std::move(task_);
    return reading;
}

void TaskParser::Finish() {
    if (inStatement_)
        errors_.push_back({{statementLine_, 1}, "условие задачи (statement) не закончено строкой end"});
    // A task whose lines had errors may lack cases or checks only because of them.
    const bool linesRead = errors_.empty();
    if (linesRead && task_.cases.empty())
        errors_.push_back({{lineNumber_ + 1, 1}, "в задаче нет ни одного теста (case)"});
    for (const TaskCase& c : task_.cases)
        if (linesRead && c.checks.empty())
            errors_.push_back({c.position, "в тесте " + Quoted(c.name) +
                                               " нет ни одной проверки (expect, unchanged, halt, at-most)"});
    std::sort(errors_.begin(), errors_.end(),
              [](const TaskError& a, const TaskError& b) { return a.position.line < b.position.line; });
    // The statement, without the blanks common to its lines.
    std::size_t indent = std::string_view::npos;
    // The smallest indent of the lines with text, in characters, a tab counting as one: lines that
    // begin with 4, 2 and 6 blanks lose 2 each. Blank lines have no say.
    for (std::string_view line : statementLines_)
        if (!Trimmed(line).empty()) indent = std::min(indent, line.find_first_not_of(" \t"));
    std::string statement;
    for (std::string_view line : statementLines_) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Blank lines before the first text are dropped, later ones are kept as empty lines, and
        // the loop below takes those at the end off again.
        if (!statement.empty() || !Trimmed(line).empty())
            statement.append(Trimmed(line).empty() ? std::string_view() : line.substr(indent)) += '\n';
    }
    while (statement.ends_with("\n\n")) statement.pop_back();
    if (statement.ends_with('\n')) statement.pop_back();
    task_.statement = std::move(statement);
}

void TaskParser::ReadLine(std::string_view line) {
    if (inStatement_) {
        // The size test looks at the line with its comment, so "end ; note" does not close the
        // statement and stays in it as text, as does anything after a ";" in the other lines.
        if (SameWord(Trimmed(WithoutComment(line)), "end") && Trimmed(line).size() == 3)
            inStatement_ = false;
        else
            statementLines_.push_back(line);
        return;
    }
    LineCursor cursor(WithoutComment(line), lineNumber_);
    if (cursor.AtEnd()) return;
    const TaskPosition where = cursor.Here();
    const std::string_view keyword = cursor.Word();
    if (SameWord(keyword, "case")) return NewCase(cursor);
    if (task_.cases.empty()) {
        if (SameWord(keyword, "task") || SameWord(keyword, "statement") || SameWord(keyword, "max-steps"))
            return Heading(keyword, cursor);
        // Known words get an error that says a case is missing, not that the word is unknown.
        static constexpr std::string_view kCaseWords[] = {"points", "hidden",    "memory", "set",    "rerun",
                                                          "expect", "unchanged", "halt",   "at-most"};
        for (std::string_view word : kCaseWords)
            if (SameWord(keyword, word))
                Fail(where, Quoted(keyword) + " относится к тесту: сначала начните тест строкой case ИМЯ");
        Fail(where,
             "неизвестное слово " + Quoted(keyword) + ": ожидается task, statement, max-steps или case");
    }
    CaseLine(keyword, cursor);
}

void TaskParser::Heading(std::string_view keyword, LineCursor& cursor) {
    if (SameWord(keyword, "task")) {
        task_.title = std::string(cursor.Rest());
        if (task_.title.empty()) Fail(cursor.Here(), "после task нужно название задачи");
        return;
    }
    if (SameWord(keyword, "statement")) {
        if (statementGiven_) Fail(cursor.At(keyword), "условие задачи (statement) уже было");
        End(cursor);
        statementGiven_ = inStatement_ = true;
        statementLine_ = lineNumber_;
        return;
    }
    task_.maxSteps = Count(cursor, kLargestCount);
    End(cursor);
}

void TaskParser::NewCase(LineCursor& cursor) {
    TaskCase next;
    next.position = cursor.Here();
    next.name = std::string(cursor.Rest());
    if (next.name.empty()) Fail(next.position, "после case нужно имя теста");
    for (const TaskCase& c : task_.cases)
        if (c.name == next.name)
            Fail(next.position,
                 "тест " + Quoted(next.name) + " уже есть в строке " + std::to_string(c.position.line));
    task_.cases.push_back(std::move(next));
}

// Handles a line inside a case. Branches that use up the line themselves return; the others fall
// through to End, which refuses anything left over. ReadLine comes here only once a case exists,
// so Current has one to give.
void TaskParser::CaseLine(std::string_view keyword, LineCursor& cursor) {
    TaskCase& c = Current();
    if (SameWord(keyword, "points")) {
        c.points = static_cast<int>(Count(cursor, kLargestPoints));
    } else if (SameWord(keyword, "hidden")) {
        c.hidden = true;
    } else if (SameWord(keyword, "max-steps")) {
        c.maxSteps = Count(cursor, kLargestCount);
        if (*c.maxSteps == 0) Fail(cursor.At(keyword), "предел шагов должен быть больше нуля");
    } else if (SameWord(keyword, "memory")) {
        // CaseRun applies memory before the first run only, so a memory line after rerun would
        // have no place.
        if (c.rerun)
            Fail(cursor.At(keyword), "memory задаёт машину до первого запуска: поставьте её до rerun");
        // Tries the word on a copy, so a line like memory M5=1 is still read from its first place
        // by Assignments. Word stops only at blanks here, so "random=5" is taken as a place, while
        // "random 5" is a seed.
        LineCursor ahead = cursor;
        if (!SameWord(ahead.Word(), "random")) {
            Assignments(cursor, c.memory, keyword);
            return;
        }
        cursor = ahead;
        c.randomSeed = Count(cursor, std::numeric_limits<std::uint64_t>::max());
    } else if (SameWord(keyword, "set")) {
        // A case's set lines add up until rerun; those after it fill a list of their own that
        // replaces the first one for the second run.
        Assignments(cursor, c.rerun ? RerunInputs(c) : c.inputs, keyword);
        return;
    } else if (SameWord(keyword, "rerun")) {
        if (c.rerun) Fail(cursor.At(keyword), "rerun уже был в этом тесте");
        c.rerun = true;
    } else if (SameWord(keyword, "expect")) {
        std::vector<TaskAssignment> items;
        Assignments(cursor, items, keyword);
        // Each item becomes its own check: expect M50=2,3 M60=7 gives two, the first covering
        // cells 50 and 51. They join the case only when the whole line has parsed.
        for (TaskAssignment& item : items) {
            TaskCheck check;
            check.kind = TaskCheck::Kind::kEqual;
            check.position = item.place.position;
            check.place = std::move(item.place);
            check.values = std::move(item.values);
            c.checks.push_back(std::move(check));
        }
        return;
    } else if (SameWord(keyword, "unchanged")) {
        return Unchanged(cursor);
    } else if (SameWord(keyword, "halt")) {
        return Halt(cursor);
    } else if (SameWord(keyword, "at-most")) {
        TaskCheck check;
        check.kind = TaskCheck::Kind::kAtMost;
        check.position = cursor.At(keyword);
        check.count = Count(cursor, kLargestCount);
        c.checks.push_back(std::move(check));
    } else if (SameWord(keyword, "task") || SameWord(keyword, "statement")) {
        Fail(cursor.At(keyword), Quoted(keyword) + " пишется до первого теста (case)");
    } else {
        Fail(cursor.At(keyword), "неизвестное слово " + Quoted(keyword) +
                                     ": ожидается points, hidden, max-steps, memory, set, rerun, expect, "
                                     "unchanged, halt, at-most или case");
    }
    End(cursor);
}

// PLACE=VALUE[,VALUE...] items, as many as the line holds.
void TaskParser::Assignments(LineCursor& cursor, std::vector<TaskAssignment>& into,
                             std::string_view keyword) {
    if (cursor.AtEnd()) Fail(cursor.Here(), "после " + std::string(keyword) + " нужно ЧТО=ЗНАЧЕНИЕ");
    while (!cursor.AtEnd()) {
        TaskAssignment item;
        item.place = Place(cursor);
        if (!cursor.Take("=")) Fail(cursor.Here(), "после " + Quoted(item.place.text) + " нужен знак =");
        do {
            const TaskPosition at = cursor.Here();
            const std::int32_t value = Value(cursor);
            if (const std::string problem = ValueProblem(item.place, value); !problem.empty())
                Fail(at, problem);
            item.values.push_back(value);
        } while (cursor.Take(","));
        // The loop above stores at least one value, which CaseRun counts on when it takes front()
        // for a register or flag.
        if (item.values.size() > 1 && item.place.kind != TaskPlace::Kind::kCell &&
            item.place.kind != TaskPlace::Kind::kLabel)
            Fail(item.place.position,
                 "список значений бывает только у ячеек, а " + Quoted(item.place.text) + " — не ячейка");
        // Six values from cell 250 end at 255 and pass, since 250+6 is 256; a seventh fails. A
        // label has no known cell yet, so CaseRun tests its list when the case runs.
        if (item.place.kind == TaskPlace::Kind::kCell && item.place.cell + item.values.size() > 256)
            Fail(item.place.position,
                 "список от ячейки " + std::to_string(item.place.cell) + " выходит за последнюю ячейку 255");
        into.push_back(std::move(item));
    }
}

void TaskParser::Unchanged(LineCursor& cursor) {
    if (cursor.AtEnd()) Fail(cursor.Here(), "после unchanged нужны ячейки: M48, ARRAY или M48..M57");
    while (!cursor.AtEnd()) {
        TaskCheck check;
        check.kind = TaskCheck::Kind::kUnchanged;
        check.position = cursor.Here();
        check.place = Place(cursor);
        // A single place is stored as a range of one, so CaseRun needs no separate path for it.
        check.last = cursor.Take("..") ? Place(cursor) : check.place;
        for (const TaskPlace* place : {&check.place, &check.last})
            if (place->kind != TaskPlace::Kind::kCell && place->kind != TaskPlace::Kind::kLabel)
                Fail(place->position,
                     "unchanged проверяет ячейки, а " + Quoted(place->text) + " — не ячейка");
        if (check.place.kind == TaskPlace::Kind::kCell && check.last.kind == TaskPlace::Kind::kCell &&
            check.last.cell < check.place.cell)
            Fail(check.last.position, "конец диапазона раньше его начала");
        Current().checks.push_back(std::move(check));
        cursor.Take(",");
    }
}

void TaskParser::Halt(LineCursor& cursor) {
    TaskCheck check;
    check.kind = TaskCheck::Kind::kHalt;
    check.position = cursor.Here();
    if (!cursor.AtEnd()) {
        const TaskPosition at = cursor.Here();
        if (!SameWord(cursor.Word(), "at")) Fail(at, "после halt может стоять только at ЯЧЕЙКА");
        check.place = Place(cursor);
        check.hasPlace = true;
        if (check.place.kind != TaskPlace::Kind::kCell && check.place.kind != TaskPlace::Kind::kLabel)
            Fail(check.place.position, "halt at ждёт ячейку, а " + Quoted(check.place.text) + " — не ячейка");
    }
    End(cursor);
    Current().checks.push_back(std::move(check));
}

std::uint64_t TaskParser::Count(LineCursor& cursor, std::uint64_t largest) {
    const TaskPosition at = cursor.Here();
    const std::string_view digits = cursor.Word();
    if (digits.empty()) Fail(at, "здесь нужно число");
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') Fail(at, "здесь нужно десятичное число без знака, а стоит " + Quoted(digits));
        // Tests before multiplying, so value cannot overflow even when largest is the maximum of
        // uint64. With largest 1000, "1001" fails because 100 exceeds (1000-1)/10 = 99, while
        // "1000" passes with 100 against 100. largest must be at least 9, or the subtraction could
        // wrap.
        if (value > (largest - static_cast<std::uint64_t>(c - '0')) / 10)
            Fail(at, "число " + Quoted(digits) + " больше " + std::to_string(largest));
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::int32_t TaskParser::Value(LineCursor& cursor) {
    const TaskPosition at = cursor.Here();
    // Stopping at "=" as well makes M1=5=6 fail at the second sign, where a place is expected,
    // instead of calling 5=6 a bad number.
    const std::string_view text = cursor.Word(",=");
    const std::optional<std::int32_t> value = TaskValue(text);
    if (!value) {
        if (text.empty()) Fail(at, "здесь нужно значение");
        Fail(at,
             "значение " + Quoted(text) +
                 " — не число: пишите десятичное число или восьмеричное с ведущим нулём, можно с минусом");
    }
    return *value;
}

TaskPlace TaskParser::Place(LineCursor& cursor) {
    const TaskPosition at = cursor.Here();
    const std::string_view text = cursor.Name();
    if (text.empty()) Fail(at, "здесь нужна ячейка, регистр или флаг");
    std::string problem;
    std::optional<TaskPlace> place = ParseTaskPlace(text, problem);
    if (!place) Fail(at, problem);
    place->position = at;
    return *place;
}

void TaskParser::End(LineCursor& cursor) {
    if (!cursor.AtEnd()) Fail(cursor.Here(), "лишний текст в конце строки: " + Quoted(cursor.Rest()));
}

}  // namespace

TaskReading ReadTask(std::string_view text) {
    return TaskParser(text).Read();
}

TaskReading ReadTaskFile(const std::string& fileName) {
    std::string failure;
    const std::optional<std::string> text = ReadWholeFile(fileName, failure);
    if (!text) return {std::nullopt, {TaskError{{0, 0}, failure}}};
    return ReadTask(*text);
}

std::string TaskErrorLine(const std::string& fileName, const TaskError& error) {
    if (error.position.line == 0) return fileName + ": " + error.message;
    return fileName + ':' + std::to_string(error.position.line) + ':' +
           std::to_string(error.position.column) + ": " + error.message;
}

}  // namespace vorn
