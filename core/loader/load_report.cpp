/*
 * Collects what a load reports through its hooks and joins it into one line of text.
 */
#include "core/loader/load_report.h"

#include "core/loader/system_reason.h"

namespace vorn {

// The hooks capture this, so the report must stay where it is for as long as they may be called.
LoaderHooks LoadReport::Hooks() {
    // The hooks are given by position, so their order must match that of LoaderHooks.
    return LoaderHooks{
        [this](const std::string& text) {
            if (message_.empty()) message_ = text;
        },
        [](bool) {},
        [] {},
        [this](int error) { reason_ = ReadingReason(error); },
        [this](std::size_t line) { line_ = line; },
    };
}

std::string LoadReport::Text() const {
    return reason_.empty() ? message_ : message_ + ": " + reason_;
}

std::string LoadReport::TextAt(const std::string& fileName) const {
    return line_ == 0 ? Text() : fileName + ":" + std::to_string(line_) + ": " + Text();
}

}  // namespace vorn
