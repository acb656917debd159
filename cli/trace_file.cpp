// Every call of the operating system that the trace file needs.
#include "cli/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vorn {

// Sets error only when it gives null. A file that exists is emptied.
std::unique_ptr<TraceFile> TraceFile::Open(const std::string& fileName, int& error) {
    // O_NONBLOCK: a named pipe without a reader is refused instead of waited on.
    const int fd =
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was needed only for the open. Left on, a full pipe would fail a write with
    // EAGAIN, which xsputn would keep as an error.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::unique_ptr<TraceFile>(new TraceFile(fd));
}

TraceFile::~TraceFile() {
    Close();
}

bool TraceFile::Close() {
    // The first error is kept, so a later close cannot hide a failed write. A second call closes
    // nothing and gives the same answer.
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    return error_ == 0;
}

std::streamsize TraceFile::xsputn(const char* text, std::streamsize size) {
    std::streamsize written = 0;
    while (written < size && error_ == 0) {
        // A write may take only part: after 4 of 10 bytes the next asks for the other 6.
        const ssize_t count = ::write(fd_, text + written, static_cast<std::size_t>(size - written));
        if (count > 0)
            written += count;
        else if (count < 0 && errno != EINTR)
            error_ = errno;
        else if (count == 0)
            error_ = EIO;
    }
    return written;
}

TraceFile::int_type TraceFile::overflow(int_type c) {
    // No character to write still counts as success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

}  // namespace vorn
