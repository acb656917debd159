// Every sample's test file is what the assembler makes of its source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/asm/assembler.h"
#include "core/asm/test_file_writer.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VORN_SOURCE_DIR) / "examples";

// Binary mode keeps line ends as they are on disk, which a comparison byte for byte needs. A file
// that can't be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ExampleSource : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleSource, AssemblesToTheCommittedTestFileByteForByte) {
    const std::string source = ReadAll(kExamples / (GetParam() + ".vasm"));
    // Catches a missing source here, before the assembler is given empty text.
    ASSERT_FALSE(source.empty());
    std::string errors;
    const AssemblyResult result = Assemble(source, [&errors](const SourceError& e) {
        errors += std::to_string(e.line) + ": " + e.message + "\n";
    });
    // Must stop the test, since the program is dereferenced below. The collected errors are shown
    // as "line: message".
    ASSERT_TRUE(result.program) << errors;
    EXPECT_EQ(TestFileText(*result.program), ReadAll(kExamples / (GetParam() + ".dat")))
        << "examples/" << GetParam() << ".dat is not the assembler's output: vorn-asm examples/" << GetParam()
        << ".vasm";
    // A sample has to assemble without warnings too; each one becomes a failure of its own.
    for (const SourceError& w : result.warnings)
        ADD_FAILURE() << GetParam() << ".vasm:" << w.line << ":" << w.column << ": " << w.message;
}

// Every sample has both files, and no file stands alone.
TEST(ExampleFiles, EverySampleHasItsSource) {
    for (const auto& entry : fs::directory_iterator(kExamples)) {
        if (!entry.is_regular_file()) continue;  // tasks/ holds the sample tasks
        const fs::path path = entry.path();
        // replace_extension changes the path in place, so it works on a copy. Anything not ending
        // in .dat is expected to have a .dat twin, so a stray notes.txt would need a notes.dat.
        const fs::path twin = fs::path(path).replace_extension(path.extension() == ".dat" ? ".vasm" : ".dat");
        EXPECT_TRUE(fs::exists(twin)) << path << " without " << twin.filename();
    }
}

// A new sample must be added here by hand; the directory test above only checks that files come in
// pairs.
INSTANTIATE_TEST_SUITE_P(Samples, ExampleSource,
                         ::testing::Values("sum_array", "subroutine", "muldiv", "shifts", "search_target"));

}  // namespace
}  // namespace vorn
