// Reading a test file with the standard library alone, for platforms without
// the POSIX calls of file_input_posix.cpp.
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "core/loader/file_input.h"
#include "core/loader/system_reason.h"
#include "core/loader/test_file_loader.h"

namespace vorn {
namespace {

// Owns the open stream; the name is kept only for the error message.
class StreamFile final : public BlockSource {
public:
    StreamFile(std::ifstream stream, std::string name) : stream_(std::move(stream)), name_(std::move(name)) {}

    std::size_t Read(std::span<char> buffer) override {
        stream_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // A block cut short by the end of the file sets eofbit and failbit but not badbit, so only
        // bad() tells a real read error. The next read then extracts nothing, and gcount() gives
        // the 0 that marks the end.
        if (stream_.bad()) {
            throw TestFileReadError("Ошибка чтения файла \"" + name_ + "\"");
        }
        return static_cast<std::size_t>(stream_.gcount());
    }

private:
    std::ifstream stream_;
    std::string name_;
};

// Copies the char8_t units one by one into char, so the name stays UTF-8 whatever encoding the
// platform uses for paths.
std::string NameText(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

}  // namespace

std::unique_ptr<BlockSource> OpenRegularFile(const std::filesystem::path& path, int* error) {
    std::error_code status;
    if (!std::filesystem::is_regular_file(path, status)) {
        if (error) *error = status ? status.value() : kNotRegularFile;
        return nullptr;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        // The stream gives no cause of its own, so a regular file that does not open is reported
        // as EACCES, which ReadingReason words as missing read rights.
        if (error) *error = EACCES;
        return nullptr;
    }
    return std::make_unique<StreamFile>(std::move(stream), NameText(path));
}

}  // namespace vorn
