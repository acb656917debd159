// Every call of the operating system that reading a test file needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/loader/file_input.h"
#include "core/loader/system_reason.h"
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
                const std::string reason = ReadingReason(errno);
                throw TestFileReadError("Ошибка чтения файла \"" + name_ + "\": " + reason, reason);
            }
        }
    }

private:
    int fd_;
    std::string name_;
};

// 0 for a regular file; otherwise why it cannot be read as a test file.
int KindError(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errno;
    if (S_ISREG(info.st_mode)) return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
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

std::unique_ptr<BlockSource> OpenRegularFile(const std::filesystem::path& path, int* error) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return nullptr;
    }
    auto file = std::make_unique<PosixFile>(fd, path.string());
    if (const int kind = KindError(fd); kind != 0) {
        if (error) *error = kind;
        return nullptr;
    }
    ClearNonBlocking(file->Descriptor());
    return file;
}

}  // namespace vorn
