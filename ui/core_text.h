#pragma once

#include <QString>

#include <string_view>

namespace vorn {

// A text of the core (UTF-8) as the windows show it.
inline QString CoreText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vorn
