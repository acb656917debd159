/*
 * Passes writes and flushes straight on to the target buffer and keeps the errno value of the
 * first that fails, for WriteFailureOf to find through the stream.
 */
#include "core/asm/reason_keeping_buffer.h"

#include <cerrno>

namespace vorn {

void ReasonKeepingBuffer::Failed(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

std::streamsize ReasonKeepingBuffer::xsputn(const char* text, std::streamsize size) {
    // Cleared first, so that a value left by some earlier call is not taken for this write's
    // reason.
    errno = 0;
    const std::streamsize written = target_.sputn(text, size);
    if (written < size) Failed(errno);
    return written;
}

ReasonKeepingBuffer::int_type ReasonKeepingBuffer::overflow(int_type c) {
    // An end-of-file argument carries no character to write, so it is answered with success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = 0;
    const int_type put = target_.sputc(traits_type::to_char_type(c));
    if (traits_type::eq_int_type(put, traits_type::eof())) Failed(errno);
    return put;
}

int ReasonKeepingBuffer::sync() {
    errno = 0;
    const int synced = target_.pubsync();
    if (synced != 0) Failed(errno);
    return synced;
}

int WriteFailureOf(const std::ostream& stream) {
    const auto* buffer = dynamic_cast<const ReasonKeepingBuffer*>(stream.rdbuf());
    return buffer != nullptr ? buffer->Error() : 0;
}

}  // namespace vorn
