/*
 * Gives a test a randomly named folder under the system's temporary directory and writes files for
 * it. A TempFolder owns its folder from constructor to destructor, while WriteRepeated takes any
 * path; both writers replace an existing file and throw when the stream reports a failure.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vorn::test_support {

TempFolder::TempFolder() {
    std::random_device random;
    // create_directory gives false for a name already taken, so another is drawn and no existing
    // folder is shared.
    do {
        path_ = std::filesystem::temp_directory_path() /
                ("vorn-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(const std::string& name, std::string_view bytes) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + file.string());
    return file;
}

std::filesystem::path WriteRepeated(const std::filesystem::path& file, const std::string& piece,
                                    std::size_t size, const std::string& tail) {
    // Holds whole copies of piece, 4 MiB at most, so piece must be neither empty nor longer than
    // that.
    std::string buffer;
    while (buffer.size() + piece.size() <= (std::size_t{4} << 20)) buffer += piece;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (std::size_t left = size; left > 0;) {
        // Each write starts at a piece boundary and only the last may cut one: piece "abc" with
        // size 7 gives "abcabca" before the tail.
        const std::size_t count = std::min(left, buffer.size() - buffer.size() % piece.size());
        out.write(buffer.data(), static_cast<std::streamsize>(count));
        left -= count;
    }
    out << tail;
    if (!out) throw std::runtime_error("could not write " + file.string());
    return file;
}

}  // namespace vorn::test_support
