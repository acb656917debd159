#pragma once

#include <ostream>
#include <streambuf>

namespace vorn {

// A stream buffer in front of another that keeps why the other refused a
// write: the errno value its failed write left, which a stream does not
// keep. The programs write their standard output through one, so that a
// full disk or a reader that went away can be named.
class ReasonKeepingBuffer final : public std::streambuf {
public:
    explicit ReasonKeepingBuffer(std::streambuf& target) : target_(target) {}

    // The errno value of the first failed write or flush; EIO when it left
    // none; 0 while none failed.
    int Error() const { return error_; }

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void Failed(int error);

    std::streambuf& target_;
    int error_ = 0;
};

// Why a write to stream failed, when its buffer is a ReasonKeepingBuffer:
// the errno value it kept; 0 for any other stream and while none failed.
int WriteFailureOf(const std::ostream& stream);

}  // namespace vorn
