// Every call of the operating system that writing a file whole needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/asm/file_output.h"

namespace vorn {
namespace {

// The temporary file being written, for RemovePendingTemporaryFile.
char pendingName[PATH_MAX + 1];
// True while pendingName names a file to remove.
std::atomic<bool> pending{false};

std::string Quoted(const std::string& fileName) {
    return "«" + fileName + "»";
}

bool Refuse(std::string& failure, const std::string& fileName, int error) {
    failure = "не удалось записать файл " + Quoted(fileName) + ": " + SystemReason(error);
    return false;
}

// write may take only part of the text, so each count is cut from the front: of 10 bytes with a
// first count of 4, the next call gets the last 6. An interrupted call is repeated.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A device or a named pipe: written in place, a pipe only when it has a
// reader (O_NONBLOCK makes the open fail at once instead of waiting).
bool WriteInPlace(const std::string& target, std::string_view text, std::string& failure,
                  const std::string& fileName) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refuse(failure, fileName, errno);
    const int flags = ::fcntl(fd, F_GETFL);
    // Back to blocking once open, or a full pipe would fail the write with EAGAIN instead of
    // waiting for its reader.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const bool written = WriteAll(fd, text);
    // Kept before close, which may change errno; a failure of close counts only when the write
    // succeeded.
    const int error = errno;
    if (::close(fd) != 0 && written) return Refuse(failure, fileName, errno);
    return written || Refuse(failure, fileName, error);
}

// Creates a new file beside target, exclusively, with a name of its own.
int CreateBeside(const std::string& target, std::string& temporary) {
    const auto slash = target.rfind('/');
    // The folder keeps its slash: "/a/b.dat" gives "/a/" and "b.dat". The temporary must share the
    // target's folder because rename cannot cross file systems.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temporary = folder + "." + base + "." + std::to_string(random() % 1000000) + ".tmp";
        // pendingName has PATH_MAX + 1 bytes, so the longest name let through still fits with its
        // final zero.
        if (temporary.size() > PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name already taken is worth another draw; any other error would meet the next
        // name too.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The name is copied before the flag is set, because RemovePendingTemporaryFile uses it as soon as
// it sees the flag.
void SetPending(const std::string& name) {
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    pending.store(true);
}

bool ReplaceRegular(const std::string& target, const struct stat* existing, std::string_view text,
                    std::string& failure, const std::string& fileName) {
    std::string temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0) return Refuse(failure, fileName, errno);
    SetPending(temporary);
    // The replacement is a new file, so it must be given the old one's permission bits. Without an
    // old file, 0666 and the umask decide.
    bool done = !existing || ::fchmod(fd, existing->st_mode & 07777) == 0;
    // Flushed to the disk before the rename, so that after a crash the name does not lead to text
    // that was never stored.
    done = done && WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && done) done = false, error = errno;
    if (done && ::rename(temporary.c_str(), target.c_str()) != 0) done = false, error = errno;
    if (!done) ::unlink(temporary.c_str());
    pending.store(false);
    return done || Refuse(failure, fileName, error);
}

}  // namespace

bool WriteFileWhole(const std::string& fileName, std::string_view text, std::string& failure) {
    failure.clear();
    if (fileName.empty()) return Refuse(failure, fileName, ENOENT);
    // Through symbolic links to the file they name, so that a link stays one.
    std::string target = fileName;
    // realpath fails for a file that does not exist yet, and the name is then used as given. Its
    // result comes from malloc, hence the free.
    if (char* resolved = ::realpath(fileName.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) return Refuse(failure, fileName, errno);
        return ReplaceRegular(target, nullptr, text, failure, fileName);
    }
    if (S_ISREG(info.st_mode)) return ReplaceRegular(target, &info, text, failure, fileName);
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return WriteInPlace(target, text, failure, fileName);
    failure = "не удалось записать файл " + Quoted(fileName) +
              (S_ISDIR(info.st_mode) ? ": это папка" : ": это не обычный файл");
    return false;
}

// Compares device and inode, so hard links and symbolic links to one file count as the same; a
// name that stat cannot examine matches nothing.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The exchange lets only one caller unlink the file, and does nothing when none is pending.
void RemovePendingTemporaryFile() noexcept {
    if (pending.exchange(false)) ::unlink(pendingName);
}

}  // namespace vorn
