#include "ui/message_boxes.h"

#include <array>

#include "ui/text/search_text.h"

namespace vorn {

QString BoxText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QString::fromUtf8(kMessageLineBreak.data(), kMessageLineBreak.size()),
                   QStringLiteral("\n"));
    return result;
}

std::string UnhandledErrorText(std::string_view errorMessage) {
    const std::array<std::string, 5> lines = {
        "Программная ошика",
        "Описание:",
        "\"" + std::string(errorMessage) + "\"",
        "Рекомендуется закрыть программу",
        "Сделать это?",
    };
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        text.append(kMessageLineBreak).append(lines[i]);
    }
    return text;
}

QMessageBox::StandardButton ShowModalBox(QWidget* parent, QMessageBox::Icon icon,
                                         const QString& caption, std::string_view text,
                                         QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, BoxText(text), buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox* ShowModelessBox(QWidget* parent, const QString& caption, std::string_view text) {
    auto* box = new QMessageBox(QMessageBox::Information, caption, BoxText(text), QMessageBox::Ok,
                                parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace vorn
