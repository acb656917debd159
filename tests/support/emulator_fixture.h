#pragma once

// An emulator loaded from test files of the test's own: whole random images
// or small programs from cell 10.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/emulator/emulator.h"
#include "tests/support/instruction_words.h"
#include "tests/support/temp_folder.h"

namespace vorn::test_support {

// A test file that puts the whole image into memory from cell 0 and starts
// at start (at least 8).
inline std::string ImageFile(const MemoryArray& image, std::uint8_t start) {
    std::string text;
    for (const Word w : image) {
        char line[16];
        std::snprintf(line, sizeof line, "%o\n", static_cast<unsigned>(Pattern(w)));
        text += line;
    }
    return text + "RA " + std::to_string(start) + "\n";
}

inline MemoryArray RandomImage(std::mt19937& random) {
    MemoryArray image{};
    for (Word& w : image) w = static_cast<Word>(random());
    return image;
}

// An emulator and a temporary folder of the test's own for its test files.
class EmulatorTest : public ::testing::Test {
protected:
    // Loads text as a test file; fails the test on a message.
    void Load(const std::string& text) {
        const std::string name = folder_.Write("f" + std::to_string(files_++) + ".dat", text).string();
        std::string error;
        emulator_.Load(name, {[&error](const std::string& m) { error = m; }, [](bool) {}, [] {}});
        ASSERT_EQ(error, "");
    }
    void LoadImage(const MemoryArray& image, std::uint8_t start = 8) { Load(ImageFile(image, start)); }

    // A small program from cell 10: the words given, a halt after them.
    void LoadProgram(const std::vector<Word>& words, const std::string& extra = "") {
        std::string text = "SA 10\n";
        for (const Word w : words) {
            char line[16];
            std::snprintf(line, sizeof line, "%o\n", static_cast<unsigned>(Pattern(w)));
            text += line;
        }
        Load(text + "0\nRA 10\n" + extra);
    }

    Emulator emulator_;
    test_support::TempFolder folder_;
    int files_ = 0;
};

}  // namespace vorn::test_support
