#include "ui/program_run.h"

#include <algorithm>

#include <QLocale>
#include <QTimer>

#include "core/text/window_text.h"
#include "ui/core_text.h"
#include "ui/window_placement.h"

namespace vorn {
namespace {

using std::chrono::milliseconds;

// How long a run may go on before the progress dialog comes up.
constexpr milliseconds kQuietTime{250};
// How long one slice of the run keeps the event loop waiting.
constexpr milliseconds kTickTime{15};
// Instructions between two looks at the clock.
constexpr std::uint64_t kSliceSteps = 1U << 16;
// Wide enough for the title and for counts of many digits.
constexpr int kDialogWidth = 320;

}  // namespace

QString CountText(std::uint64_t steps) {
    return CoreText(kExecutedCountPrefix) + QLocale().toString(qulonglong{steps});
}

ProgramRun::ProgramRun(QWidget* dialogParent) : dialogParent_(dialogParent) {}

// The slices are one command: the windows hear of the run once, when it has
// ended.
RunReport ProgramRun::Execute(Emulator& emulator, std::optional<std::uint8_t> target) {
    running_ = true;
    stopRequested_ = false;
    bool ended = false;
    emulator.AsOneCommand([&] {
        last_ = emulator.StartRun(target, kSliceSteps);
        steps_ = last_.steps;
        ended =
            last_.stop != RunStop::kStepBound || RunFor(emulator, kQuietTime) || RunWithProgress(emulator);
        emulator.FinishRun();
    });
    running_ = false;
    RunReport report = last_;
    report.stop = ended ? last_.stop : RunStop::kStepBound;
    report.steps = steps_;
    return report;
}

void ProgramRun::Stop() {
    stopRequested_ = true;
    if (dialog_) {
        dialog_->reject();
    }
}

bool ProgramRun::RunFor(Emulator& emulator, milliseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!stopRequested_ && std::chrono::steady_clock::now() < deadline) {
        last_ = emulator.ContinueRun(kSliceSteps);
        steps_ += last_.steps;
        if (last_.stop != RunStop::kStepBound) {
            return true;
        }
    }
    return false;
}

bool ProgramRun::RunWithProgress(Emulator& emulator) {
    if (stopRequested_) {
        return false;
    }
    QProgressDialog dialog(CountText(steps_), CoreText(kStopRunButton), 0, 0, dialogParent_);
    dialog.setWindowTitle(CoreText(kRunProgressCaption));
    dialog.setMinimumWidth(std::max(kDialogWidth, CaptionWidth(dialog.windowTitle())));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(0);
    dialog_ = &dialog;
    bool ended = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [this] { stopRequested_ = true; });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        if (stopRequested_ || !dialog.isVisible()) {
            return;
        }
        ended = RunFor(emulator, kTickTime);
        if (ended) {
            dialog.accept();
        } else {
            dialog.setLabelText(CountText(steps_));
        }
    });
    tick.start(0);
    dialog.exec();
    tick.stop();
    return ended;
}

}  // namespace vorn
