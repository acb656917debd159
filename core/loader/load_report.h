#pragma once

#include <cstddef>
#include <string>

#include "core/loader/test_file_loader.h"

namespace vorn {

// What one load said, gathered through its hooks, for the faces that print
// it as a line of text rather than show it in a box.
class LoadReport {
public:
    // Hooks that gather into this report; the first message counts.
    LoaderHooks Hooks();

    bool Failed() const { return !message_.empty(); }
    // The loader's message, with the system's reason after it when the file
    // did not open.
    std::string Text() const;
    // The same, with "FILE:LINE: " before it when a line's error ended the load.
    std::string TextAt(const std::string& fileName) const;

private:
    std::string message_;
    std::string reason_;
    std::size_t line_ = 0;
};

}  // namespace vorn
