// Every call of the operating system that reading a test file needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "core/loader/file_input.h"
#include "core/loader/test_file_loader.h"

namespace vorn {
namespace {

class PosixFile final : public BlockSource {
public:
    PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~PosixFile() override { ::close(fd_); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    int Descriptor() const { return fd_; }

    std::size_t Read(std::span<char> buffer) override {
        for (;;) {
            const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
            if (count >= 0) {
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR) {
                throw TestFileReadError("Ошибка чтения файла \"" + name_ +
                                        "\": " + std::generic_category().message(errno));
            }
        }
    }

private:
    int fd_;
    std::string name_;
};

bool IsRegularFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Regular files ignore O_NONBLOCK; it is cleared all the same, so that reads
// are plain blocking reads.
void ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

}  // namespace

std::unique_ptr<BlockSource> OpenRegularFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    auto file = std::make_unique<PosixFile>(fd, path.string());
    if (!IsRegularFile(fd)) {
        return nullptr;
    }
    ClearNonBlocking(file->Descriptor());
    return file;
}

}  // namespace vorn
