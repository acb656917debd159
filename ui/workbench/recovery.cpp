/*
 * Carries unsaved editor text from one run to the next through a single file: a heading, the
 * source file's name on one line, then the text. The window writes it while its document is
 * modified and removes it when dropped. At start-up the file is read back and, on yes, refills the
 * editor.
 */
#include "ui/workbench/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include "core/asm/file_output.h"
#include "core/asm/source_file.h"
#include "core/text/workbench_text.h"
#include "ui/Unit1.h"
#include "ui/core_text.h"
#include "ui/message_boxes.h"
#include "ui/workbench/source_editor.h"
#include "ui/workbench/workbench_window.h"

namespace vorn {
namespace {

// The first line of the file names what it is, the second the source file.
const QByteArray kHeading = "vorn-recovery 1\n";

}  // namespace

QString RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vorn");
}

QString RecoveryFilePath() {
    return RecoveryFolder() + QStringLiteral("/workbench-recovery.vasm");
}

bool KeepRecoveryText(const KeptText& kept) {
    QDir().mkpath(RecoveryFolder());
    const QByteArray content = kHeading + kept.fileName.toUtf8() + '\n' + kept.text.toUtf8();
    std::string failure;
    return WriteFileWhole(RecoveryFilePath().toStdString(),
                          std::string_view(content.constData(), content.size()), failure);
}

std::optional<KeptText> KeptRecoveryText() {
    QFile file(RecoveryFilePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray content = file.readAll();
    if (!content.startsWith(kHeading)) return std::nullopt;
    // The name ends at the first line break after the 16-byte heading; later ones belong to the
    // text. For a.vasm the break is at 22, so the name is bytes 16 to 21 and the text starts at
    // 23. An empty name puts it at 16.
    const qsizetype nameEnd = content.indexOf('\n', kHeading.size());
    if (nameEnd < 0) return std::nullopt;
    return KeptText{QString::fromUtf8(content.mid(kHeading.size(), nameEnd - kHeading.size())),
                    QString::fromUtf8(content.mid(nameEnd + 1))};
}

void DropRecoveryText() {
    QFile::remove(RecoveryFilePath());
}

void OfferRecovery(TForm1& mainWindow) {
    QTimer::singleShot(0, &mainWindow, [&mainWindow] {
        const auto kept = KeptRecoveryText();
        if (!kept) return;
        const auto answer =
            ShowModalBox(&mainWindow, QMessageBox::Question, CoreText(kRecoveryCaption),
                         RecoveryQuestion(kept->fileName.toStdString()), QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            // The file stays on disk after a yes, so the text is still kept while it is unsaved.
            mainWindow.OpenWorkbench()->Restore(kept->fileName, kept->text);
        } else {
            DropRecoveryText();
        }
    });
}

void WorkbenchWindow::KeepForRecovery() {
    recoveryTimer_->stop();
    // Unmodified text writes nothing and leaves an existing file as it was.
    if (Modified()) KeepRecoveryText({fileName_, editor_->toPlainText()});
}

void WorkbenchWindow::DropRecovery() {
    recoveryTimer_->stop();
    DropRecoveryText();
}

void WorkbenchWindow::Restore(const QString& fileName, const QString& text) {
    editor_->setPlainText(text);
    SetFile(fileName);
    // setPlainText clears the modified flag, so it is set again afterwards; without it
    // KeepForRecovery would skip the restored text.
    editor_->document()->setModified(true);
    UpdateCaption();
    CheckNow();
}

}  // namespace vorn
