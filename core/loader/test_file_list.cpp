#include "core/loader/test_file_list.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/loader/cp1251.h"
#include "core/loader/utf8.h"

namespace vorn {
namespace {

constexpr std::string_view kTestFileEnding = ".dat";

// A name as the sequence of its code page 1251 bytes; a character that the
// code page lacks follows all of them, by its code point.
using SortKey = std::vector<std::uint32_t>;
constexpr std::uint32_t kPastCp1251 = 256;

SortKey SortKeyOf(std::string_view name) {
    SortKey key;
    std::u32string characters;
    if (!DecodeUtf8(name, characters)) {
        // Not UTF-8: the bytes are taken as code page 1251 text already.
        for (char byte : name) {
            key.push_back(static_cast<unsigned char>(byte));
        }
        return key;
    }
    for (char32_t c : characters) {
        const auto byte = UnicodeToCp1251(c);
        key.push_back(byte ? *byte : kPastCp1251 + c);
    }
    return key;
}

std::string NameText(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

}  // namespace

std::vector<std::string> ListTestFiles(const std::filesystem::path& folder) {
    std::vector<std::pair<SortKey, std::string>> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = NameText(entry->path());
        if (name.ends_with(kTestFileEnding)) {
            found.emplace_back(SortKeyOf(name), std::move(name));
        }
    }
    if (error) {
        return {};
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& entry : found) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

}  // namespace vorn
