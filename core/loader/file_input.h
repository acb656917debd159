#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>

namespace vorn {

// Where the bytes of a test file come from.
class BlockSource {
public:
    virtual ~BlockSource() = default;
    // Fills the front of buffer and gives how many bytes it holds; 0 at the
    // end of the file. Throws TestFileReadError when reading fails.
    virtual std::size_t Read(std::span<char> buffer) = 0;
};

// Opens path for reading when it names a regular file (links followed). Null
// when it cannot be opened or names anything else (directory, pipe, device):
// such a name is refused at once, never waited on. When error is given, a
// refusal leaves the errno value there, or kNotRegularFile (system_reason.h).
std::unique_ptr<BlockSource> OpenRegularFile(const std::filesystem::path& path, int* error = nullptr);

}  // namespace vorn
