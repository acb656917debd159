// Test files back to source: assembling the source loads what the file loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/asm/assembler.h"
#include "core/asm/test_file_source.h"
#include "core/asm/test_file_writer.h"
#include "core/loader/test_file_loader.h"
#include "core/loader/test_file_reader.h"
#include "tests/support/loader_doubles.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Checks that source made from a memory image assembles back to the same cells and start address.
// Images come from sample files, from cells set by hand or from random generators, and then pass
// through ExpectSourceGivesImage. It compares the assembled program with the image, writes that
// program as a test file and loads the file into a fresh machine for a second comparison. The
// remaining tests look for fragments of the produced source, or check the cells, start, header and
// error text that LoadImage gives.
const fs::path kExamples = fs::path(VORN_SOURCE_DIR) / "examples";

// Assembles the source made from image and checks that its test file
// writes exactly the image's cells and start address.
void ExpectSourceGivesImage(const LoadedImage& image) {
    const std::string source = SourceFromImage(image);
    std::string errors;
    const AssemblyResult result = Assemble(source, [&errors](const SourceError& e) {
        errors += std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message + "\n";
    });
    // A failed ASSERT leaves only this helper, not the test that called it, so the random tests
    // look at HasFailure() themselves.
    ASSERT_TRUE(result.program) << errors << source;
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell) {
        const auto& placed = result.program->cells[cell];
        // Presence is compared apart from the value, because a cell that holds the word 0 is not
        // the same as a cell without a word. The memory comparison below cannot tell these two
        // apart.
        EXPECT_EQ(placed.has_value(), image.cells[cell].has_value()) << "cell " << cell << "\n" << source;
        if (placed && image.cells[cell]) {
            EXPECT_EQ(placed->word, *image.cells[cell]) << "cell " << cell << "\n" << source;
        }
    }
    // No start and a start of 0 count as equal: a program starting at 0 has no start section in
    // its test file.
    EXPECT_EQ(result.program->start.value_or(0), image.start.value_or(0)) << source;

    // And the test file that it writes loads into a fresh machine as the image does.
    MachineState state;
    test_support::ChunkedSource file(TestFileText(*result.program), 1 << 16);
    ASSERT_TRUE(ReadTestFile(state, file, {}));
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        EXPECT_EQ(Pattern(state.Memory[cell]), image.cells[cell].value_or(0)) << "cell " << cell;
    EXPECT_EQ(state.SAK, image.start.value_or(0));
}

// EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. After a
// failed load the caller goes on with an empty image, but the test is already marked as failed.
LoadedImage LoadedOrFail(const fs::path& file) {
    std::string failure;
    const auto image = LoadImage(file.string(), failure);
    EXPECT_TRUE(image) << file << ": " << failure;
    return image.value_or(LoadedImage{});
}

class SampleToSource : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleToSource, AssemblesBackToWhatTheSampleLoads) {
    const LoadedImage image = LoadedOrFail(kExamples / GetParam());
    ExpectSourceGivesImage(image);
    // What loading the sample itself gives a fresh machine.
    MachineState state;
    // Loads the sample directly, without the detour through source, so that LoadImage is held
    // against what the loader does to a real machine.
    LoadTestFile(state, (kExamples / GetParam()).string(), {});
    for (std::size_t cell = 0; cell < kMemoryCells; ++cell)
        EXPECT_EQ(Pattern(state.Memory[cell]), image.cells[cell].value_or(0)) << "cell " << cell;
    EXPECT_EQ(state.SAK, image.start.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(Examples, SampleToSource,
                         ::testing::Values("sum_array.dat", "subroutine.dat", "muldiv.dat", "shifts.dat",
                                           "search_target.dat"));

TEST(SourceFromImage, ReadsAsAProgram) {
    const std::string source = SourceFromImage(LoadedOrFail(kExamples / "sum_array.dat"));
    for (const char* line : {"        .BASE 1, V48\n", "        .START START\n", "START:  LD R1, V32 ",
                             "L17:    ADD R1, V48(2) ", "        JZ L24 ", "        JMP L17 ",
                             "V48:    .WORD 12 ", "        .WORD -3 ", "; Сумма элементов массива"})
        EXPECT_NE(source.find(line), std::string::npos) << line << "\n" << source;
}

TEST(SourceFromImage, LabelsTheCellThatTheMachineReachesWithAWordInCellZero) {
    // M[0] = 5: the jump's B = X = 0 and D = 19 reach 5 + 5 + 19 = 29, the
    // load's X = 2 and D = 1 reach 5 + 1 = 6 plus M[2].
    LoadedImage image;
    image.cells[0] = 5;
    image.cells[2] = 0;
    // In octal 030101 the operation is 3, the register bit 0, B = 0, X = 2 and D = 1. The source
    // must name 6, not 1, because M[0] = 5 is already added in.
    image.cells[16] = 0'030'101;  // ADD R1, 6(2)
    image.cells[17] = 0'140'023;  // JMP 29
    // Cell 29 needs a word for the label L29 to stand before an instruction; the word 0 reads as
    // HLT.
    for (unsigned cell = 18; cell < 40; ++cell) image.cells[cell] = 0;
    image.start = 16;
    const std::string source = SourceFromImage(image);
    for (const char* line : {"JMP L29 ", "ADD R1, 6(2) ", "L29:    HLT"})
        EXPECT_NE(source.find(line), std::string::npos) << line << "\n" << source;
    ExpectSourceGivesImage(image);
}

// Images of random words in random cells: instructions of every kind with
// bases that reach and bases that do not, cell 0 and the base cells included.
LoadedImage RandomImage(std::mt19937& random) {
    LoadedImage image;
    // Drawn once for each image, so that some images are almost full and others sparse; a density
    // of 0 leaves every cell empty.
    const unsigned density = random() % 100;
    for (auto& cell : image.cells)
        if (random() % 100 < density) cell = static_cast<std::uint16_t>(random());
    // Gives 8 to 255, the addresses that a start section can hold; about half of the images have
    // no start.
    if (random() % 2) image.start = static_cast<std::uint8_t>(8 + random() % 248);
    return image;
}

TEST(SourceFromImage, RandomImagesAssembleBack) {
    std::mt19937 random(1222);
    // Stops after the first image that fails, so that the output shows one source. The fixed seed
    // brings the same images on every run.
    for (int round = 0; round < 3000 && !HasFailure(); ++round) ExpectSourceGivesImage(RandomImage(random));
}

// A random test file that loads: word lines, segment, start and base
// sections, comments, blank lines, in any order.
std::string RandomTestFile(std::mt19937& random) {
    std::string text = random() % 2 ? "# старый тестовый файл\n" : "";
    const int lines = static_cast<int>(random() % 300);
    for (int i = 0; i < lines; ++i) {
        // The values 4 to 7 fall to the default, so about half of the lines are words. Words after
        // a high SA run past cell 255 and go on from cell 0, where they can also overwrite base
        // cells.
        switch (random() % 8) {
            case 0:
                text += "SA " + std::to_string(8 + random() % 248) + "\n";
                break;
            case 1:
                text += "RA " + std::to_string(8 + random() % 248) + "   # пуск\n";
                break;
            case 2:
                text +=
                    "BA " + std::to_string(1 + random() % 7) + " " + std::to_string(random() % 65536) + "\n";
                break;
            case 3:
                text += "\n";
                break;
            default: {
                // Room for six octal digits and the terminating NUL: the largest word, 65535, is
                // 177777.
                char word[8];
                std::snprintf(word, sizeof word, "%06o", static_cast<unsigned>(random() % 65536));
                text += std::string(word) + "  # слово\n";
            }
        }
    }
    return text;
}

TEST(SourceFromImage, RandomTestFilesAssembleBack) {
    test_support::TempFolder folder;
    std::mt19937 random(2026);
    for (int round = 0; round < 2000 && !HasFailure(); ++round) {
        const fs::path file = folder.Write("old.dat", RandomTestFile(random));
        ExpectSourceGivesImage(LoadedOrFail(file));
    }
}

TEST(LoadImage, AFileThatDoesNotLoadGivesTheLoadersMessage) {
    test_support::TempFolder folder;
    std::string failure;
    // The 8 in 18 is no octal digit, and it stands on the second line, hence the ":2:" in the
    // message.
    const std::string bad = folder.Write("bad.dat", "SA 10\n18\n").string();
    EXPECT_FALSE(LoadImage(bad, failure));
    EXPECT_EQ(failure, bad + ":2: Ошибка в восьмеричном числе 18");
    // The same string is passed again, so the comparison also shows that the new message replaces
    // the earlier one.
    EXPECT_FALSE(LoadImage((folder.Path() / "missing.dat").string(), failure));
    EXPECT_EQ(failure,
              "Ошибка открытия файла \"" + (folder.Path() / "missing.dat").string() + "\": нет такого файла");
}

TEST(LoadImage, CellsTheFileWritesAndItsStart) {
    test_support::TempFolder folder;
    std::string failure;
    // The 5 goes to cell 0, BA puts 0 into cell 3, and SA 255 sends the next two words to cells
    // 255 and 0.
    const auto image =
        LoadImage(folder.Write("f.dat", "# заголовок\n5\nBA 3 0\nSA 255\n0\n1\nRA 9\n").string(), failure);
    ASSERT_TRUE(image) << failure;
    EXPECT_EQ(image->cells[0], std::optional<std::uint16_t>(1));  // written twice: after 255 comes 0
    EXPECT_EQ(image->cells[3], std::optional<std::uint16_t>(0));
    EXPECT_EQ(image->cells[255], std::optional<std::uint16_t>(0));
    // Nothing writes cell 1, so it stays empty, unlike cells 3 and 255, which were given a 0.
    EXPECT_FALSE(image->cells[1]);
    EXPECT_EQ(image->start, std::optional<std::uint8_t>(9));
    // The header keeps the text after "#" as it stands, with its leading space.
    EXPECT_EQ(image->header, std::vector<std::string>{" заголовок"});
}

}  // namespace
}  // namespace vorn
