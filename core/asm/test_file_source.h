#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/machine_state.h"

namespace vorn {

// What a test file loads into a fresh machine: the words of the cells that it
// writes, and SAK when it has a start address section.
struct LoadedImage {
    std::array<std::optional<std::uint16_t>, kMemoryCells> cells;
    std::optional<std::uint8_t> start;
    std::vector<std::string> header;  // its leading comment lines, after their "#"
};

// Loads a test file as the loader does; nothing when it does not load, with
// the loader's message in failure: after "FILE:LINE: " for a line's error,
// with the system's reason for a file that did not open.
std::optional<LoadedImage> LoadImage(const std::string& fileName, std::string& failure);

// A source that assembles to a test file loading exactly the image into a
// fresh machine: base cells and start address as directives, instructions by
// name where the program's flow reaches them, made-up labels for the targets
// of jumps and calls and for operand cells, other words as data.
std::string SourceFromImage(const LoadedImage& image);

// Turns the test file input into the source file output, written beside
// and renamed; false with the reason in failure.
bool DisassembleFile(const std::string& input, const std::string& output, std::string& failure);

}  // namespace vorn
