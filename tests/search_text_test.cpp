/*
 * Checks the search for a word from typed text to displayed result. ConvertSearchWord has three
 * outcomes: a 16-bit value, a SearchError with a message for the user, or a thrown
 * ConversionError, and the tests pin down which input leads to which. FindWord then takes such a
 * value as a bit pattern with a start cell and lists matching cells, and SearchResultText turns
 * the list into the text shown.
 */
#include <gtest/gtest.h>

#include "core/text/search_text.h"
#include "tests/support/case_names.h"

namespace vorn {
namespace {

struct ConversionCase {
    const char* text;
    int base;
    int value;            // -1 when an operation error is expected
    const char* message;  // the operation error, or ""
};

class ConvertSearchWordTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertSearchWordTable, GivesValueOrMessage) {
    const ConversionCase c = GetParam();
    const auto result = ConvertSearchWord(c.text, c.base);
    if (c.value >= 0) {
        // The streamed message is evaluated only when the assertion fails. That matters because
        // std::get<SearchError> would throw if the result held a value.
        ASSERT_TRUE(std::holds_alternative<std::uint16_t>(result)) << std::get<SearchError>(result).message;
        EXPECT_EQ(std::get<std::uint16_t>(result), c.value);
    } else {
        ASSERT_TRUE(std::holds_alternative<SearchError>(result));
        EXPECT_EQ(std::get<SearchError>(result).message, c.message);
    }
}

// The limit is 65535 in each base: 33333333 in base 4 and 177777 in base 8 just fit, while
// 100000000 and 200000 are both 65536. A bad digit outranks excess size, as 9777777 shows.
// 100000001 in base 16 is 2^32 + 1, which would pass as 1 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertSearchWordTable,
    ::testing::Values(
        ConversionCase{"ff", 16, 255, ""}, ConversionCase{"FF", 16, 255, ""},
        ConversionCase{"fF", 16, 255, ""}, ConversionCase{"0000ffff", 16, 65535, ""},
        ConversionCase{"00000000000000000000001", 16, 1, ""}, ConversionCase{"33333333", 4, 65535, ""},
        ConversionCase{"177777", 8, 65535, ""}, ConversionCase{"65535", 10, 65535, ""},
        ConversionCase{"0", 10, 0, ""}, ConversionCase{"", 16, 0, ""},
        ConversionCase{"19", 8, -1, "Неправильное число 19 в 8 системе счисления"},
        ConversionCase{"4", 4, -1, "Неправильное число 4 в 4 системе счисления"},
        ConversionCase{"a", 8, -1, "Неправильное число a в 8 системе счисления"},
        ConversionCase{"9777777", 8, -1, "Неправильное число 9777777 в 8 системе счисления"},
        ConversionCase{"100000000", 4, -1, "Неправильное двухбайтовое слово 100000000 в 4 системе счисления"},
        ConversionCase{"100000001", 16, -1,
                       "Неправильное двухбайтовое слово 100000001 в 16 системе счисления"},
        ConversionCase{"200000", 8, -1, "Неправильное двухбайтовое слово 200000 в 8 системе счисления"},
        ConversionCase{"10000000000000000000000000000000000000000000000000000000000000000000000", 16, -1,
                       "Неправильное двухбайтовое слово "
                       "10000000000000000000000000000000000000000000000000000000000000000000000"
                       " в 16 системе счисления"},
        ConversionCase{"65536", 10, -1, "Неправильное двухбайтовое слово 65536 в 10 системе счисления"},
        ConversionCase{"-5", 10, -1, "Неправильное двухбайтовое слово -5 в 10 системе счисления"}),
    test_support::NamedBy([](const ConversionCase& c) {
        // Signs are lost in the generated name, but the index keeps names unique: the last case
        // becomes 5_base_10_19.
        return std::string(c.text) + " base " + std::to_string(c.base);
    }));

// Base 10 text must be a whole signed 32-bit integer before its range is judged: 2147483647 gets
// the two-byte message, 2147483648 throws. Empty text throws here, although it gives 0 in base 16.
TEST(ConvertSearchWord, BaseTenTextThatIsNoIntegerIsAConversionError) {
    for (const char* text : {"12a", "99999999999", "2147483648", "", " 5", "5 ", "+-5"}) {
        EXPECT_THROW(ConvertSearchWord(text, 10), ConversionError) << text;
    }
    EXPECT_EQ(std::get<SearchError>(ConvertSearchWord("2147483647", 10)).message,
              "Неправильное двухбайтовое слово 2147483647 в 10 системе счисления");
}

TEST(ConvertSearchWord, PastedCharacterIsAConversionErrorNamingIt) {
    try {
        ConvertSearchWord("1ж2", 16);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        // The message must quote the whole letter, which takes two bytes in UTF-8, not a single
        // byte of it.
        EXPECT_NE(std::string(error.what()).find("'ж'"), std::string::npos) << error.what();
    }
    EXPECT_THROW(ConvertSearchWord("-1", 8), ConversionError);
    EXPECT_THROW(ConvertSearchWord("1|3", 4), ConversionError);
}

TEST(ConvertSearchWord, DigitsAreTestedFromTheLastCharacter) {
    // The 9 stands after the pasted minus: the bad digit is met first.
    EXPECT_EQ(std::get<SearchError>(ConvertSearchWord("-9", 8)).message,
              "Неправильное число -9 в 8 системе счисления");
    // Read from the end, the minus comes before the 9, so this throws instead of giving the bad
    // digit message.
    EXPECT_THROW(ConvertSearchWord("9-", 8), ConversionError);
}

class FindWordTest : public ::testing::Test {
protected:
    MemoryArray memory{};
    void SetUp() override {
        // A cell holding -1 has the pattern 65535, and 0x7FFF is 32767. The other cells stay zero.
        memory[10] = -1;
        memory[255] = -1;
        memory[100] = 0x7FFF;
    }
};

TEST_F(FindWordTest, ListsCellsFromStartMatchingThePattern) {
    EXPECT_EQ(FindWord(memory, 65535, 0), (std::vector<std::uint8_t>{10, 255}));
    EXPECT_EQ(FindWord(memory, 65535, 11), (std::vector<std::uint8_t>{255}));
    EXPECT_EQ(FindWord(memory, 65535, 255), (std::vector<std::uint8_t>{255}));
    EXPECT_EQ(FindWord(memory, 32767, 101), std::vector<std::uint8_t>{});
    // Cells 250 to 254 are zero and 255 is not, so five match; the search stops at the last cell
    // without wrapping round.
    EXPECT_EQ(FindWord(memory, 0, 250).size(), 5U);
}

TEST_F(FindWordTest, ResultTextJoinsLinesWithLineFeedCarriageReturn) {
    EXPECT_EQ(SearchResultText(FindWord(memory, 65535, 0)),
              "Искомое слово найдено по адресам:\n\r0A (10)\n\rFF (255)");
    EXPECT_EQ(SearchResultText({}), "В памяти не найдено указанное слово");
}

}  // namespace
}  // namespace vorn
