/*
 * Strips the "&" marks from menu captions, so that "&Шаг" becomes "Шаг".
 */
#include "core/text/command_text.h"

namespace vorn {

std::string PlainCaption(std::string_view caption) {
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies what follows, so "&&" leaves one "&"; a final "&" stays.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

}  // namespace vorn
