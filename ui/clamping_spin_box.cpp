/*
 * Lets a spin box accept loosely typed numbers and settles their value afterwards: validate turns
 * away only foreign characters, and valueFromText brings the rest into range through CountedValue.
 */
#include "ui/clamping_spin_box.h"

#include <algorithm>

namespace vorn {
namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsSignOrDigit(QChar c) {
    return IsDigit(c) || c == u'+' || c == u'-';
}

}  // namespace

int ClampingSpinBox::CountedValue(QStringView text, int minimum, int maximum) {
    const bool negative = text.startsWith(u'-');
    const QStringView digits = (negative || text.startsWith(u'+')) ? text.mid(1) : text;
    // A lone sign or a sign among the digits, as in 1+2, is no number.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return minimum;
    }
    bool fits = false;
    const qlonglong value = text.toLongLong(&fits);
    if (!fits) {
        // Only digits are left here, so a failed conversion means overflow, and the sign tells
        // which end was passed.
        return negative ? minimum : maximum;
    }
    return static_cast<int>(std::clamp<qlonglong>(value, minimum, maximum));
}

// An empty text passes too, and counts as the minimum.
QValidator::State ClampingSpinBox::validate(QString& input, int&) const {
    return std::all_of(input.cbegin(), input.cend(), IsSignOrDigit) ? QValidator::Acceptable
                                                                    : QValidator::Invalid;
}

int ClampingSpinBox::valueFromText(const QString& text) const {
    return CountedValue(text, minimum(), maximum());
}

}  // namespace vorn
