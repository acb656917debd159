#pragma once

#include <QSpinBox>
#include <QStringView>

namespace vorn {

// An integer spin box that takes whatever number is typed, signs included,
// and counts it within its range: a number above the maximum as the maximum,
// one below the minimum as the minimum, and a text that is no number as the
// minimum.
class ClampingSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    // The value that a typed text counts as.
    static int CountedValue(QStringView text, int minimum, int maximum);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

}  // namespace vorn
