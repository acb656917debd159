/*
 * Checks which names ListTestFiles takes from a folder and in what order, and that a listed name
 * can be handed on to the loader. The tests fill a temporary folder with entries, list it and
 * compare the whole result, so a missing, extra or misplaced name fails alike. The order is
 * checked through a table, one test for each row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/loader/test_file_list.h"
#include "core/loader/test_file_loader.h"
#include "tests/support/temp_folder.h"

namespace vorn {
namespace {

using Names = std::vector<std::string>;

struct SortCase {
    const char* name;
    Names files;   // created in this order
    Names listed;  // as the list must give them
};

// GoogleTest finds this by argument type, so it must stay in the namespace of SortCase; a failure
// then shows the row's name.
void PrintTo(const SortCase& row, std::ostream* out) {
    *out << row.name;
}

class ListSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(ListSortTest, SortsByteWiseAsCp1251) {
    test_support::TempFolder folder;
    for (const auto& file : GetParam().files) {
        folder.Write(file, "");
    }
    EXPECT_EQ(ListTestFiles(folder.Path()), GetParam().listed);
}

// Bytes decide, so test10 comes before test2, as 1 is less than 2. The name \xe0\xe1 is not valid
// UTF-8 and is compared by its raw bytes: it shares E0 with а, then E1 exceeds the dot's 2E, which
// puts it after а.dat and before я.dat.
const SortCase kSortCases[] = {
    {"CapitalsFirst", {"b.dat", "C.dat", "a.dat"}, {"C.dat", "a.dat", "b.dat"}},
    {"DigitByDigit", {"test2.dat", "test10.dat"}, {"test10.dat", "test2.dat"}},
    // In code page 1251 ё (B8) and № (B9) come before А (C0) to я (FF); in
    // UTF-8 they would not. Characters the code page lacks come last.
    {"CyrillicAfterLatin",
     {"日.dat", "я.dat", "é.dat", "\xe0\xe1.dat", "а.dat", "Я.dat", "№.dat", "ё.dat", "z.dat", "a.dat.dat",
      "a.dat"},
     {"a.dat", "a.dat.dat", "z.dat", "ё.dat", "№.dat", "Я.dat", "а.dat", "\xe0\xe1.dat", "я.dat", "é.dat",
      "日.dat"}},
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores,
// and no two rows may share one.
INSTANTIATE_TEST_SUITE_P(Names, ListSortTest, ::testing::ValuesIn(kSortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListTestFilesTest, TakesEntriesOfEveryKindEndingInDat) {
    test_support::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "old.dat");
    // The link's target does not exist, so an entry is listed without being opened.
    std::filesystem::create_symlink(folder.Path() / "nowhere", folder.Path() / "gone.dat");
    for (const char* file : {".hidden.dat", ".dat", "x.DAT", "dat", "xdat", "x.dat.bak"}) {
        folder.Write(file, "");
    }
    EXPECT_EQ(ListTestFiles(folder.Path()), (Names{".dat", ".hidden.dat", "gone.dat", "old.dat"}));
}

TEST(ListTestFilesTest, GivesNothingWithoutTestFilesOrFolder) {
    test_support::TempFolder folder;
    const auto plainFile = folder.Write("notes.txt", "");
    EXPECT_EQ(ListTestFiles(folder.Path()), Names{});
    EXPECT_EQ(ListTestFiles(folder.Path() / "missing"), Names{});
    EXPECT_EQ(ListTestFiles(plainFile), Names{});
}

TEST(ListTestFilesTest, ListedNamesLoadInAnyEncoding) {
    test_support::TempFolder folder;
    folder.Write("\xe0.dat", "5\n");
    folder.Write("тест.dat", "6\n");
    const Names listed = ListTestFiles(folder.Path());
    // The order must hold before the loop runs, because it expects 5 from the first file and 6
    // from the second.
    ASSERT_EQ(listed, (Names{"\xe0.dat", "тест.dat"}));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        MachineState state;
        std::vector<std::string> errors;
        LoaderHooks hooks;
        hooks.ShowOperationError = [&](const std::string& text) { errors.push_back(text); };
        LoadTestFile(state, folder.Path().string() + "/" + listed[i], hooks);
        EXPECT_EQ(errors, Names{});
        EXPECT_EQ(state.Memory[0], static_cast<Word>(5 + i));
    }
}

}  // namespace
}  // namespace vorn
