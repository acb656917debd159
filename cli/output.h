#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace vorn {

// Text on its way to a stream, gathered so that it leaves in few large
// writes: all at once at the end, unless it grows past kSpillSize first (a
// long trace). Without a stream it only gathers.
class Output {
public:
    static constexpr std::size_t kSpillSize = std::size_t{1} << 20;

    explicit Output(std::ostream* stream) : stream_(stream) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { Flush(); }

    void Append(std::string_view text) {
        text_ += text;
        if (text_.size() >= kSpillSize) Flush();
    }
    std::string& Text() { return text_; }

    // Writes what is gathered; false once the stream has failed.
    bool Flush() {
        if (stream_ == nullptr) return true;
        stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
        return static_cast<bool>(*stream_);
    }

private:
    std::ostream* stream_;
    std::string text_;
};

}  // namespace vorn
