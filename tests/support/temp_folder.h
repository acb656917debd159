#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::test_support {

// A folder of its own for one test (or one benchmark or fuzzing run),
// removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes bytes into the file name (raw bytes, any encoding) and gives its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Writes piece again and again up to size bytes, then tail, into file, in
// large writes: nothing of the file's size is held in memory. Gives file.
std::filesystem::path WriteRepeated(const std::filesystem::path& file, const std::string& piece,
                                    std::size_t size, const std::string& tail = {});

}  // namespace vorn::test_support
