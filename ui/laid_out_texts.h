#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace vorn {

// Texts laid out once in one font and kept for the paintings that show them
// again. A change of font, or more texts than the store keeps, starts it
// afresh.
class LaidOutTexts {
public:
    LaidOutTexts(qsizetype capacity, QStaticText::PerformanceHint hint) : capacity_(capacity), hint_(hint) {}

    const QStaticText& Of(const QString& text, const QFont& font);

private:
    qsizetype capacity_;
    QStaticText::PerformanceHint hint_;
    QHash<QString, QStaticText> texts_;
    QFont font_;
};

}  // namespace vorn
