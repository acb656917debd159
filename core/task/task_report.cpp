/*
 * Turns checked submissions into text: a tab-separated report, a class summary, JSON and CSV rows.
 * Cases of the task and their results are matched by index, and a loop that walks both stops at
 * the shorter list. Nothing is kept between calls, so a CSV table comes out whole only if the
 * caller writes CsvHeader once and then a CsvRow for each submission of the same task.
 */
#include "core/task/task_report.h"

#include "core/text/message_text.h"
#include "core/text/name_text.h"

namespace vorn {
namespace {

// The first line of a message (a program that does not assemble lists its
// errors on the lines after it).
std::string FirstLine(const std::string& text) {
    // Without a newline find gives npos and substr keeps the whole text. Cutting matters because a
    // case must take one line of the report.
    return FieldText(std::string_view(text).substr(0, text.find('\n')));
}

// Quotes a field only when it holds a comma, a quote or a line end, and doubles the quotes inside:
// a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

}  // namespace

std::string SubmissionReport(const Task& task, const CheckedSubmission& submission) {
    std::string report;
    const SubmissionResult& result = submission.result;
    std::size_t passed = 0;
    for (std::size_t i = 0; i < task.cases.size() && i < result.cases.size(); ++i) {
        const TaskCase& c = task.cases[i];
        const CaseResult& r = result.cases[i];
        passed += r.passed ? 1 : 0;
        report += EscapedName(submission.file) + '\t' + std::to_string(i + 1) + '\t' + FieldText(c.name) +
                  '\t' + (r.passed ? "пройден" : "не пройден") + '\t' + PointsText(r.points, c.points);
        if (!r.passed) report += '\t' + FirstLine(r.message);
        report += '\n';
    }
    // PointsText serves for the count of passed cases too, hence the casts to int.
    report += EscapedName(submission.file) + "\tитого\t" + PointsText(result.points, result.maxPoints) +
              "\tпройдено тестов " +
              PointsText(static_cast<int>(passed), static_cast<int>(task.cases.size())) + '\n';
    return report;
}

std::string ClassSummary(const std::vector<CheckedSubmission>& submissions) {
    int points = 0, maxPoints = 0, complete = 0;
    for (const CheckedSubmission& s : submissions) {
        points += s.result.points;
        maxPoints += s.result.maxPoints;
        complete += s.result.AllPassed() ? 1 : 0;
    }
    return "итого\tрешений " + std::to_string(submissions.size()) + ", прошли все тесты " +
           std::to_string(complete) + "\tбаллов " + PointsText(points, maxPoints) + '\n';
}

std::string SubmissionJson(const Task& task, const CheckedSubmission& submission) {
    const SubmissionResult& result = submission.result;
    std::string json = "{";
    // This has to append a whole member, name and value, since the text after it opens with a
    // comma.
    AppendJsonFileName(json, submission.file);
    json += ",\"points\":" + std::to_string(result.points) +
            ",\"max_points\":" + std::to_string(result.maxPoints) +
            ",\"passed\":" + (result.AllPassed() ? "true" : "false") + ",\"cases\":[";
    for (std::size_t i = 0; i < task.cases.size() && i < result.cases.size(); ++i) {
        const TaskCase& c = task.cases[i];
        const CaseResult& r = result.cases[i];
        if (i > 0) json += ',';
        json += "{\"name\":";
        AppendJsonString(json, c.name);
        json += std::string(",\"passed\":") + (r.passed ? "true" : "false") +
                ",\"points\":" + std::to_string(r.points) + ",\"max_points\":" + std::to_string(c.points) +
                ",\"hidden\":" + (c.hidden ? "true" : "false") + ",\"message\":";
        // message is given in full, with all its lines, and for a hidden case too; student_message
        // is the one that StudentMessage has cut down for showing.
        AppendJsonString(json, r.message);
        json += ",\"student_message\":";
        AppendJsonString(json, StudentMessage(c, r));
        json += ",\"executed\":" + std::to_string(r.executed) + '}';
    }
    return json + "]}\n";
}

std::string CsvHeader(const Task& task) {
    std::string header = "файл,баллы,из";
    for (const TaskCase& c : task.cases) header += ',' + CsvField(c.name);
    return header + "\r\n";
}

std::string CsvRow(const Task& task, const CheckedSubmission& submission) {
    std::string row = CsvField(EscapedName(submission.file)) + ',' +
                      std::to_string(submission.result.points) + ',' +
                      std::to_string(submission.result.maxPoints);
    // Points stand in the order of CsvHeader's case columns; being numbers, they need no CsvField.
    for (std::size_t i = 0; i < task.cases.size() && i < submission.result.cases.size(); ++i)
        row += ',' + std::to_string(submission.result.cases[i].points);
    return row + "\r\n";
}

}  // namespace vorn
