#pragma once

// Stand-ins for what the loader talks to: the three user-interface hooks,
// recorded, and a block source that hands out bytes a few at a time.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/loader/test_file_loader.h"
#include "core/loader/test_file_reader.h"

namespace vorn::test_support {

// What the loader did through its three hooks, in order: "commands off",
// "commands on", "refresh" and "error: " with the message.
struct HookLog {
    std::vector<std::string> events;

    LoaderHooks Hooks();
};

// The events of a load that read the whole file, and of one stopped by message.
std::vector<std::string> WholeFileRead();
std::vector<std::string> Stopped(const std::string& message);

// Hands out its bytes at most chunk bytes a call; with failAtEnd, the read
// after the last byte fails with TestFileReadError.
class ChunkedSource final : public BlockSource {
public:
    ChunkedSource(std::string_view bytes, std::size_t chunk, bool failAtEnd = false);
    std::size_t Read(std::span<char> buffer) override;

private:
    std::string bytes_;
    std::size_t chunk_;
    bool failAtEnd_;
    std::size_t position_ = 0;
};

}  // namespace vorn::test_support
