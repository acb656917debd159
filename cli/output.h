#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace vorn {

// Text on its way to a stream, gathered so that it leaves in few large
// writes: all at once at the end, unless it grows past kSpillSize first (a
// long trace). Without a stream it only gathers. Once the stream has failed,
// what comes is dropped.
class Output {
public:
    static constexpr std::size_t kSpillSize = std::size_t{1} << 20;

    explicit Output(std::ostream* stream) : stream_(stream) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { Flush(); }

    // False once the stream has failed.
    bool Append(std::string_view text) {
        if (failed_) return false;
        text_ += text;
        return text_.size() < kSpillSize || Flush();
    }
    std::string& Text() { return text_; }

    // Writes what is gathered; false once the stream has failed.
    bool Flush() {
        if (stream_ == nullptr) return true;
        stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
        failed_ = !*stream_;
        return !failed_;
    }

private:
    std::ostream* stream_;
    bool failed_ = false;
    std::string text_;
};

}  // namespace vorn
