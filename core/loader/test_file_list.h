#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorn {

// Bare names (UTF-8) of every entry of folder whose name ends in ".dat",
// directories and hidden entries included, sorted byte-wise as code page 1251
// texts. A folder that cannot be listed gives an empty list.
std::vector<std::string> ListTestFiles(const std::filesystem::path& folder);

}  // namespace vorn
