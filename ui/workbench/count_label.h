#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace vorn {

// A label whose text is a fixed head and a number after its last blank, as
// "...: 12": the head is painted once into a kept picture and copied at each
// new number, so that a new count lays out and draws only its digits. What
// it shows, says and does is the label's own.
class CountLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool PaintsAsPlainText() const;
    void KeepHead(const QString& head);

    // The head as last kept, and all it was painted with.
    struct KeptHead {
        QString text;
        QSize size;
        qreal ratio = 0;
        qint64 palette = 0;
        int group = -1;
        QFont font;
        qreal advance = 0;
        QPixmap picture;
    };
    KeptHead head_;
};

}  // namespace vorn
