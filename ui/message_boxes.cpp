#include "ui/message_boxes.h"

#include "core/text/message_text.h"

namespace vorn {
namespace {

// A message quotes a test file line or a typed text, which may be megabytes
// long; laying out such a text would hold the program for minutes. A box
// shows at most this many characters of its text, the largest search result
// easily included, and marks a cut text with an ellipsis.
constexpr qsizetype kLongestBoxText = 4096;
// A character takes at most this many bytes in UTF-8.
constexpr std::size_t kLongestCharacter = 4;

}  // namespace

QString BoxText(std::string_view text) {
    const bool tooLong = text.size() > kLongestCharacter * kLongestBoxText;
    const std::string_view shown = tooLong ? text.substr(0, kLongestCharacter * kLongestBoxText) : text;
    QString result = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    result.replace(QString::fromUtf8(kMessageLineBreak.data(), kMessageLineBreak.size()),
                   QStringLiteral("\n"));
    if (tooLong || result.size() > kLongestBoxText) {
        result.truncate(kLongestBoxText);
        if (result.back().isHighSurrogate()) {
            result.chop(1);
        }
        result.append(QChar(0x2026));
    }
    return result;
}

QMessageBox::StandardButton ShowModalBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                         std::string_view text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, BoxText(text), buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox* ShowModelessBox(QWidget* parent, const QString& caption, std::string_view text) {
    auto* box = new QMessageBox(QMessageBox::Information, caption, BoxText(text), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace vorn
