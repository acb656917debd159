// Writes seed inputs for fuzz_instruction_cycle: each test file given is
// loaded into an all-zero machine, which is saved as a machine image with the
// largest step bound.
//   machine_seeds OUTPUT_FOLDER TEST_FILE...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/loader/test_file_loader.h"
#include "fuzz/machine_image.h"

namespace {

bool WriteSeed(const std::filesystem::path& folder, const std::filesystem::path& testFile) {
    vorn::fuzz::MachineImage image;
    image.bound = vorn::fuzz::kLargestBound;
    bool loaded = false;
    const vorn::LoaderHooks hooks{
        [&testFile](const std::string& text) { std::cerr << testFile.string() << ": " << text << "\n"; },
        [&loaded](bool enabled) { loaded = enabled; },
        [] {},
    };
    vorn::LoadTestFile(image.state, testFile.string(), hooks);
    if (!loaded) return false;
    const auto bytes = vorn::fuzz::EncodeImage(image);
    std::ofstream out(folder / (testFile.stem().string() + ".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::cerr << "usage: machine_seeds OUTPUT_FOLDER TEST_FILE...\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        if (!WriteSeed(folder, argv[i])) status = 1;
    }
    return status;
}
