/*
 * Shows a task with its list of cases, checks the loaded program against it and lets a failed case
 * be opened. ShowTask fills the rows and forgets the last result; Check asks a hook for the
 * program, stores the result and has ShowResult write it into the rows; a double click goes
 * through CaseActivated to the other hook. One index links a row, its entry in task_.cases and its
 * entry in result_->cases, so rows must keep the task's order.
 */
#include "ui/task_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/text/accessible_text.h"
#include "core/text/message_text.h"
#include "core/text/window_text.h"
#include "ui/core_text.h"
#include "ui/scroll_bar_names.h"

namespace vorn {
namespace {

// The values are the tree's column numbers and must follow the order of the header labels set in
// the constructor.
enum Column { kName, kPoints, kResult };

// Soft backgrounds that keep the text readable under light and dark palettes.
QColor PassedColour(const QPalette& palette) {
    // Lightness runs from 0 to 255: a white base gives 255 and the pale green, a base of 0x1E1F22
    // gives 32 and the dark one.
    return palette.base().color().lightness() > 128 ? QColor(0xD8, 0xF0, 0xD8) : QColor(0x1F, 0x4D, 0x2A);
}
QColor FailedColour(const QPalette& palette) {
    return palette.base().color().lightness() > 128 ? QColor(0xF8, 0xD8, 0xD8) : QColor(0x5C, 0x22, 0x22);
}

}  // namespace

TaskWindow::TaskWindow(TaskWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("TaskWindow"));
    setWindowTitle(CoreText(kTaskWindowCaption));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("TaskTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title_->setFont(bold);
    title_->setWordWrap(true);
    statement_ = new QPlainTextEdit(this);
    statement_->setObjectName(QStringLiteral("TaskStatement"));
    statement_->setReadOnly(true);
    statement_->setAccessibleName(CoreText(kTaskStatementName));
    cases_ = new QTreeWidget(this);
    cases_->setObjectName(QStringLiteral("TaskCases"));
    cases_->setAccessibleName(CoreText(kTaskCasesName));
    cases_->setRootIsDecorated(false);
    cases_->setHeaderLabels({CoreText(kCaseColumn), CoreText(kPointsColumn), CoreText(kResultColumn)});
    cases_->header()->setStretchLastSection(true);
    cases_->setWordWrap(true);
    check_ = new QPushButton(CoreText(kCheckButton), this);
    check_->setObjectName(QStringLiteral("CheckButton"));
    check_->setAccessibleName(CoreText(kCheckButtonName));
    check_->setDefault(true);
    summary_ = new QLabel(CoreText(kNotCheckedYet), this);
    summary_->setObjectName(QStringLiteral("TaskSummary"));
    summary_->setWordWrap(true);
    auto* hint = new QLabel(CoreText(kOpenCaseHint), this);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    // Spare height is shared between the statement and the cases in the proportion 2 to 3; the
    // other rows get no stretch.
    layout->addWidget(statement_, 2);
    layout->addWidget(cases_, 3);
    layout->addWidget(summary_);
    layout->addWidget(hint);
    layout->addWidget(check_, 0, Qt::AlignRight);
    resize(620, 560);
    // Has to follow the setAccessibleName calls above, since areas without a name are skipped.
    NameScrollBars(*this);
    connect(check_, &QPushButton::clicked, this, &TaskWindow::Check);
    connect(cases_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { CaseActivated(item); });
}

void TaskWindow::ShowTask(const Task& task, const QString& fileName) {
    // The window keeps its own task, because the one OpenTask passes lives only as long as that
    // call.
    task_ = task;
    // Until the next check there is no result, and double clicks on the new rows do nothing.
    result_.reset();
    setWindowTitle(CoreText(kTaskWindowCaption) + QStringLiteral(" — ") + fileName);
    title_->setText(CoreText(task.title.empty() ? std::string_view(kTaskWindowCaption) : task.title));
    statement_->setPlainText(CoreText(task.statement));
    cases_->clear();
    for (const TaskCase& c : task.cases) {
        auto* item = new QTreeWidgetItem(cases_);
        item->setText(kName, CoreText(c.name) + (c.hidden ? CoreText(kHiddenCaseMark) : QString()));
        // Before a check the column holds only the points a case can give; ShowResult replaces
        // them with the points earned and the maximum.
        item->setText(kPoints, QString::number(c.points));
    }
    cases_->resizeColumnToContents(kName);
    summary_->setText(CoreText(kNotCheckedYet));
}

void TaskWindow::Check() {
    // The program is asked for anew at each check and used only within this call, so a program
    // loaded in between is picked up.
    const TaskProgram* program = hooks_.LoadedProgram ? hooks_.LoadedProgram() : nullptr;
    if (program == nullptr) {
        // With the result gone, CaseActivated ignores the rows until a check has a program again.
        result_.reset();
        summary_->setText(CoreText(kNothingLoaded));
        return;
    }
    result_ = CheckSubmission(task_, *program);
    ShowResult();
}

// Needs result_ to be set; Check calls it right after storing one.
void TaskWindow::ShowResult() {
    std::size_t passed = 0;
    // Both bounds are tested, so a result with fewer cases than rows leaves the remaining rows
    // alone.
    for (int i = 0; i < cases_->topLevelItemCount() && i < static_cast<int>(result_->cases.size()); ++i) {
        const TaskCase& c = task_.cases[static_cast<std::size_t>(i)];
        const CaseResult& r = result_->cases[static_cast<std::size_t>(i)];
        passed += r.passed ? 1 : 0;
        QTreeWidgetItem* item = cases_->topLevelItem(i);
        item->setText(kPoints, CoreText(PointsText(r.points, c.points)));
        const QString message = r.passed ? CoreText(kCasePassed) : CoreText(StudentMessage(c, r));
        item->setText(kResult, message);
        // The tooltip repeats the message for when the column is too narrow to show it.
        item->setToolTip(kResult, message);
        // The colour is chosen from the palette at this moment and stays in the row until it is
        // written again.
        const QColor colour = r.passed ? PassedColour(palette()) : FailedColour(palette());
        for (int column = 0; column < cases_->columnCount(); ++column) item->setBackground(column, colour);
    }
    summary_->setText(
        CoreText(TaskSummaryText(result_->points, result_->maxPoints, passed, task_.cases.size())));
}

void TaskWindow::CaseActivated(QTreeWidgetItem* item) {
    // The index is -1 for an item that is not a top-level row, which the next line turns away.
    const int index = cases_->indexOfTopLevelItem(item);
    if (!result_ || index < 0 || index >= static_cast<int>(result_->cases.size())) return;
    const TaskCase& c = task_.cases[static_cast<std::size_t>(index)];
    if (result_->cases[static_cast<std::size_t>(index)].passed) return;
    // A hidden case is listed and marked as such, but its data stays closed to the student: the
    // summary says so and the hook is not called.
    if (c.hidden) {
        summary_->setText(CoreText(kHiddenCaseClosed));
        return;
    }
    if (hooks_.OpenCase) hooks_.OpenCase(task_, c);
}

}  // namespace vorn
