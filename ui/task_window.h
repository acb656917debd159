#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/task/task.h"
#include "core/task/task_program.h"
#include "core/task/task_runner.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

// What the task window asks of the main window: the program as it was
// loaded, and to load one case of the task for the debugger.
struct TaskWindowHooks {
    std::function<const TaskProgram*()> LoadedProgram;  // null: nothing loaded
    std::function<void(const Task& task, const TaskCase& c)> OpenCase;
};

// A task with checks: its statement, its cases and «Проверить», which runs
// the loaded program through every case, each on a machine of its own, and
// marks each case green or red with its message and points.
class TaskWindow : public QWidget {
    Q_OBJECT
public:
    explicit TaskWindow(TaskWindowHooks hooks, QWidget* parent = nullptr);

    // Shows a task read from the file named, its cases not yet checked.
    void ShowTask(const Task& task, const QString& fileName);

    // «Проверить».
    void Check();

    const std::optional<SubmissionResult>& LastResult() const { return result_; }

private:
    void CaseActivated(QTreeWidgetItem* item);
    void ShowResult();

    TaskWindowHooks hooks_;
    Task task_;
    std::optional<SubmissionResult> result_;
    QLabel* title_;
    QPlainTextEdit* statement_;
    QTreeWidget* cases_;
    QPushButton* check_;
    QLabel* summary_;
};

}  // namespace vorn
