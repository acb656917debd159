#include "core/loader/test_file_loader.h"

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

std::unique_ptr<BlockSource> Open(const std::string& fileName) {
    const auto path = PathOf(fileName);
    return path ? OpenRegularFile(*path) : nullptr;
}

}  // namespace

void LoadTestFile(MachineState& state, const std::string& fileName, const LoaderHooks& hooks) {
    if (hooks.SetProgramCommands) {
        hooks.SetProgramCommands(false);
    }
    const auto file = Open(fileName);
    if (!file) {
        ShowError(hooks, "Ошибка открытия файла \"" + fileName + "\"");
        return;
    }
    if (!ReadTestFile(state, *file, hooks)) {
        return;
    }
    if (hooks.SetProgramCommands) {
        hooks.SetProgramCommands(true);
    }
    if (hooks.RefreshMemoryView) {
        hooks.RefreshMemoryView();
    }
}

}  // namespace vorn
