#pragma once

#include <string>
#include <vector>

#include "core/task/task.h"
#include "core/task/task_runner.h"

namespace vorn {

// One submission checked against a task: its file name, as given, and the
// result of every case.
struct CheckedSubmission {
    std::string file;
    SubmissionResult result;
};

// The report of one submission: a line per case (file, number, name,
// "пройден" or "не пройден", points "P из M", and for a failure the first
// failed check), then its summary line; fields separated by TABs, every line
// ended by "\n".
std::string SubmissionReport(const Task& task, const CheckedSubmission& submission);

// The summary line of a whole class.
std::string ClassSummary(const std::vector<CheckedSubmission>& submissions);

// One JSON object, on one line, with the submission's points and every case.
std::string SubmissionJson(const Task& task, const CheckedSubmission& submission);

// A table for a spreadsheet (RFC 4180, comma-separated): the header row and
// one row a submission, with the points of each case.
std::string CsvHeader(const Task& task);
std::string CsvRow(const Task& task, const CheckedSubmission& submission);

}  // namespace vorn
