#pragma once

#include <memory>
#include <streambuf>
#include <string>

namespace vorn {

// The file that --trace=FILE names, as a stream buffer that writes straight
// to it. A regular file is created or emptied; a device or a named pipe is
// written in place, a pipe only when it has a reader: its open fails at once
// instead of waiting for one. A failed write keeps the system's reason.
class TraceFile final : public std::streambuf {
public:
    // The file opened, or null with the errno value of the failure in error.
    static std::unique_ptr<TraceFile> Open(const std::string& fileName, int& error);

    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Closes the file; false when it or an earlier write failed.
    bool Close();
    // The errno value of the first failure, 0 while there is none.
    int Error() const { return error_; }

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

private:
    explicit TraceFile(int fd) : fd_(fd) {}

    int fd_;
    int error_ = 0;
};

}  // namespace vorn
