#include "core/loader/test_file_loader.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/loader/file_input.h"
#include "core/loader/test_file_reader.h"

namespace vorn {
namespace {

// File names arrive as UTF-8; a name that the platform cannot take counts as
// a file that cannot be opened.
std::optional<std::filesystem::path> PathOf(const std::string& fileName) {
    try {
        return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::unique_ptr<BlockSource> Open(const std::string& fileName, int& error) {
    const auto path = PathOf(fileName);
    error = EILSEQ;
    return path ? OpenRegularFile(*path, &error) : nullptr;
}

}  // namespace

namespace {

// The bytes of a test file held in memory.
class TextSource final : public BlockSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t Read(std::span<char> buffer) override {
        const std::size_t count = std::min(buffer.size(), text_.size());
        std::copy_n(text_.data(), count, buffer.data());
        text_.remove_prefix(count);
        return count;
    }

private:
    std::string_view text_;
};

// Reads an opened test file as a load does: the program commands off during
// the reading, on with the memory window refreshed when it was read whole.
void LoadFrom(MachineState& state, BlockSource& file, const LoaderHooks& hooks) {
    if (!ReadTestFile(state, file, hooks)) {
        return;
    }
    if (hooks.SetProgramCommands) {
        hooks.SetProgramCommands(true);
    }
    if (hooks.RefreshMemoryView) {
        hooks.RefreshMemoryView();
    }
}

}  // namespace

void LoadTestFile(MachineState& state, const std::string& fileName, const LoaderHooks& hooks) {
    if (hooks.SetProgramCommands) {
        hooks.SetProgramCommands(false);
    }
    int error = 0;
    const auto file = Open(fileName, error);
    if (!file) {
        if (hooks.OpenFailed) {
            hooks.OpenFailed(error);
        }
        ShowError(hooks, "Ошибка открытия файла \"" + fileName + "\"");
        return;
    }
    LoadFrom(state, *file, hooks);
}

void LoadTestFileText(MachineState& state, std::string_view text, const LoaderHooks& hooks) {
    if (hooks.SetProgramCommands) {
        hooks.SetProgramCommands(false);
    }
    TextSource file(text);
    LoadFrom(state, file, hooks);
}

}  // namespace vorn
