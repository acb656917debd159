#include "ui/file_dialog_look.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QTreeView>

#include "core/text/window_text.h"
#include "ui/core_text.h"

namespace vorn {
namespace {

// The columns of the dialog's detail view.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
constexpr int kColumnPadding = 24;
constexpr QSize kDialogSize{760, 460};

class RussianFileTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        if (index.column() == kTypeColumn && files->isDir(source)) {
            return CoreText(kFolderType);
        }
        if (index.column() == kSizeColumn && !files->isDir(source)) {
            return SizeText(files->size(source));
        }
        if (index.column() == kDateColumn) {
            return Russian().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The dialog's own texts do not depend on the locales of the machine.
    static QLocale Russian() { return QLocale(QLocale::Russian, QLocale::Russia); }
    static QString SizeText(qint64 bytes) {
        if (bytes < 1024) {
            return QString::fromStdString(SmallFileSizeText(bytes));
        }
        return Russian().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    }
};

}  // namespace

void UseRussianFileTexts(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new RussianFileTexts(&dialog));
    dialog.resize(kDialogSize);
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details == nullptr) {
        return;
    }
    const QFontMetrics metrics(details->font());
    const auto fit = [&](int column, const QString& widest) {
        details->header()->resizeSection(column, metrics.horizontalAdvance(widest) + kColumnPadding);
    };
    fit(kSizeColumn, CoreText(kWidestSizeText));
    fit(kTypeColumn, CoreText(kWidestTypeText));
    fit(kDateColumn, CoreText(kWidestDateText));
}

void CompleterClosingFileDialog::done(int result) {
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QWidget* strip = name != nullptr && name->completer() != nullptr ? name->completer()->popup() : nullptr;
    const bool stripShown = strip != nullptr && strip->isVisible();
    if (stripShown) {
        strip->hide();
    }
    QFileDialog::done(result);
    // The strip had the keyboard, so closing the dialog gives it to no
    // window: it goes back to the window that opened the dialog.
    if (stripShown && parentWidget() != nullptr) {
        parentWidget()->window()->activateWindow();
    }
}

QFileDialog* NewOpenFileDialog(QWidget* parent, const QString& caption, const QString& objectName,
                               const QString& filter) {
    auto* dialog = new CompleterClosingFileDialog(parent, caption);
    dialog->setObjectName(objectName);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({filter, CoreText(kAllFilesFilter)});
    dialog->setDirectory(QDir::currentPath());
    UseRussianFileTexts(*dialog);
    return dialog;
}

}  // namespace vorn
