/*
 * Reads a source file whole into memory and derives the names of files that go with it.
 */
#include "core/asm/source_file.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/loader/file_input.h"
#include "core/loader/system_reason.h"
#include "core/loader/test_file_loader.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Where paths are not kept as bytes, converting a name that is not valid UTF-8 throws; that
// becomes an empty result.
std::optional<fs::path> PathOf(const std::string& fileName) {
    try {
        return fs::path(std::u8string(fileName.begin(), fileName.end()));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::string Quoted(const std::string& fileName) {
    return "«" + fileName + "»";
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& fileName, std::string& failure) {
    const auto path = PathOf(fileName);
    // Stands as the reason when PathOf fails and OpenRegularFile is never called to set another.
    int error = EILSEQ;
    const auto file = path ? OpenRegularFile(*path, &error) : nullptr;
    if (!file) {
        failure = "не удалось открыть файл " + Quoted(fileName) + ": " + ReadingReason(error);
        return std::nullopt;
    }
    std::string text;
    std::array<char, 1 << 16> block;
    try {
        while (const std::size_t count = file->Read(block)) text.append(block.data(), count);
    } catch (const TestFileReadError& e) {
        // Text read before the error is dropped, so the caller gets the whole file or nothing.
        failure = "не удалось прочитать файл " + Quoted(fileName);
        if (!e.Reason().empty()) failure += ": " + e.Reason();
        return std::nullopt;
    }
    return text;
}

std::string WithExtension(const std::string& fileName, std::string_view extension) {
    const auto slash = fileName.find_last_of("/\\");
    const auto dot = fileName.rfind('.');
    // The dot must lie inside the last part of the name and not begin it. "prog.asm" with ".dat"
    // gives "prog.dat", while "a.b/c" becomes "a.b/c.dat" and ".profile" becomes ".profile.dat".
    const bool hasExtension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? fileName.substr(0, dot) : fileName) + std::string(extension);
}

}  // namespace vorn
