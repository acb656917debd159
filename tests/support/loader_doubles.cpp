/*
 * Implements a recorder of the loader's hook calls, the event lists to compare it with, and a
 * source that delivers its bytes in small blocks.
 */
#include "tests/support/loader_doubles.h"

#include <algorithm>

namespace vorn::test_support {

// The hooks capture this, so the log must stay alive and in place while they are used.
LoaderHooks HookLog::Hooks() {
    return {
        [this](const std::string& text) { events.push_back("error: " + text); },
        [this](bool enabled) { events.push_back(enabled ? "commands on" : "commands off"); },
        [this] { events.push_back("refresh"); },
    };
}

std::vector<std::string> WholeFileRead() {
    return {"commands off", "commands on", "refresh"};
}

std::vector<std::string> Stopped(const std::string& message) {
    return {"commands off", "error: " + message};
}

ChunkedSource::ChunkedSource(std::string_view bytes, std::size_t chunk, bool failAtEnd)
    : bytes_(bytes), chunk_(chunk), failAtEnd_(failAtEnd) {}

std::size_t ChunkedSource::Read(std::span<char> buffer) {
    // Seven bytes with a chunk of 3 come as 3, 3 and 1; the next call gives 0, or throws with
    // failAtEnd.
    const std::size_t count = std::min({chunk_, buffer.size(), bytes_.size() - position_});
    if (count == 0 && failAtEnd_) throw TestFileReadError("read failed");
    std::copy_n(bytes_.data() + position_, count, buffer.data());
    position_ += count;
    return count;
}

}  // namespace vorn::test_support
