// Writing a file whole with the standard library alone, for systems without
// the POSIX calls: a new file beside it, renamed over it.
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "core/asm/file_output.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Goes through char8_t so that the name is read as UTF-8 whatever narrow encoding the system uses.
fs::path PathOf(const std::string& fileName) {
    return fs::path(std::u8string(fileName.begin(), fileName.end()));
}

bool Refuse(std::string& failure, const std::string& fileName, const std::error_code& error) {
    failure =
        "не удалось записать файл «" + fileName + "»" + (error ? ": " + SystemReason(error.value()) : "");
    return false;
}

}  // namespace

bool WriteFileWhole(const std::string& fileName, std::string_view text, std::string& failure) {
    failure.clear();
    std::error_code error;
    const fs::path path = PathOf(fileName);
    std::random_device random;
    fs::path temporary;
    // Up to 16 random names are tried, and the first that exists() reports absent without an error
    // is taken; otherwise temporary stays empty and no file has been created.
    for (int attempt = 0; attempt < 16 && temporary.empty(); ++attempt) {
        fs::path candidate = path;
        candidate += "." + std::to_string(random() % 1000000) + ".tmp";
        if (!fs::exists(candidate, error) && !error) temporary = candidate;
    }
    if (temporary.empty()) return Refuse(failure, fileName, error);
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before good() is asked, since buffered bytes may fail to reach the file only when
        // closing flushes them.
        file.close();
        written = file.good();
    }
    // The old file is replaced only here, once the new text is written in full. A failed write
    // leaves error clear, so Refuse then gives no reason.
    if (written) fs::rename(temporary, path, error);
    if (!written || error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Refuse(failure, fileName, error);
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(PathOf(a), PathOf(b), error) && !error;
}

void RemovePendingTemporaryFile() noexcept {}

}  // namespace vorn
