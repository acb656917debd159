#pragma once

#include <QString>

#include <optional>

namespace vorn {

class TForm1;

// The recovery file keeps the workbench's unsaved text so that a program
// that was killed loses nothing: written whole (beside, then renamed) a few
// seconds after a change and at every assembly, dropped once the text is
// saved or its changes are given up.
inline constexpr int kRecoveryPauseMs = 2000;

struct KeptText {
    QString fileName;  // the source file the text belongs to; empty for a new one
    QString text;
};

// The folder of the recovery file: the user's data folder of the program.
QString RecoveryFolder();
QString RecoveryFilePath();

bool KeepRecoveryText(const KeptText& kept);
std::optional<KeptText> KeptRecoveryText();
void DropRecoveryText();

// At start-up, once the event loop runs: a kept text is offered back in a
// box captioned «Восстановление»; yes opens it in the workbench, unsaved, no
// drops it.
void OfferRecovery(TForm1& mainWindow);

}  // namespace vorn
