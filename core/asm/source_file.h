#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The whole of a regular file (a UTF-8 name, as the loader takes it), or
// nothing with the reason in failure.
std::optional<std::string> ReadWholeFile(const std::string& fileName, std::string& failure);

// fileName with its extension (if any) replaced by extension, ".dat" say.
std::string WithExtension(const std::string& fileName, std::string_view extension);

}  // namespace vorn
