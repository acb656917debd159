/*
 * Checks the texts built from memory words and registers as plain strings, without any widget. The
 * first tests cover the helpers that format a single number, a table then checks the eight texts
 * of a memory row, and the last tests check the nine register lines made from a MachineState.
 * Expected values are written out as literals, so a change to padding, spacing or letter case
 * fails here.
 */
#include <gtest/gtest.h>

#include "core/text/memory_text.h"
#include "tests/support/case_names.h"

namespace vorn {
namespace {

TEST(AddressLabel, HexadecimalThenDecimal) {
    EXPECT_EQ(AddressLabel(0), "00 (0)");
    EXPECT_EQ(AddressLabel(10), "0A (10)");
    EXPECT_EQ(AddressLabel(171), "AB (171)");
    EXPECT_EQ(AddressLabel(255), "FF (255)");
}

// The count sets the length exactly: a short value is padded with zeros on the left, a long one
// keeps only its low bits (0xFFFF in 3 digits gives 111), and a count of 0 gives an empty text.
TEST(BinaryText, ExactlyCountDigits) {
    EXPECT_EQ(BinaryText(0, 0xFFFF), "");
    EXPECT_EQ(BinaryText(3, 5), "101");
    EXPECT_EQ(BinaryText(8, 5), "00000101");
    EXPECT_EQ(BinaryText(4, 15), "1111");
    EXPECT_EQ(BinaryText(3, 0xFFFF), "111");
    EXPECT_EQ(BinaryText(16, 0xFFFF), std::string(16, '1'));
    EXPECT_EQ(BinaryText(18, 0xFFFF), "00" + std::string(16, '1'));
}

TEST(OctalText, NoLeadingZeros) {
    EXPECT_EQ(OctalText(0), "0");
    EXPECT_EQ(OctalText(7), "7");
    EXPECT_EQ(OctalText(8), "10");
    EXPECT_EQ(OctalText(65535), "177777");
}

struct RowCase {
    std::uint16_t word;
    MemoryRow texts;
};

class MemoryRowTextsTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(MemoryRowTextsTable, SplitsFieldsAndBases) {
    EXPECT_EQ(MemoryRowTexts(static_cast<Word>(GetParam().word)), GetParam().texts);
}

// The first five texts cut the word into 4, 1, 3, 3 and 5 bits from the top; octal, hexadecimal
// and signed decimal of the whole word follow. So 0xA5C3 splits into 1010 0 101 110 00011, and its
// decimal is 42435 - 65536 = -23101. The hexadecimal text, texts[6], names the case.
INSTANTIATE_TEST_SUITE_P(
    Words, MemoryRowTextsTable,
    ::testing::Values(RowCase{0x0000, {"0000", "0", "000", "000", "00000", "0", "0000", "0"}},
                      RowCase{0xFFFF, {"1111", "1", "111", "111", "11111", "177777", "FFFF", "-1"}},
                      RowCase{0x8000, {"1000", "0", "000", "000", "00000", "100000", "8000", "-32768"}},
                      RowCase{0x7FFF, {"0111", "1", "111", "111", "11111", "77777", "7FFF", "32767"}},
                      RowCase{0xA5C3, {"1010", "0", "101", "110", "00011", "122703", "A5C3", "-23101"}},
                      RowCase{0x2943, {"0010", "1", "001", "010", "00011", "24503", "2943", "10563"}},
                      RowCase{0x0008, {"0000", "0", "000", "000", "01000", "10", "0008", "8"}}),
    test_support::NamedBy([](const RowCase& c) { return "word " + c.texts[6]; }));

TEST(RegisterLines, AllZeroAtStart) {
    const RegisterTexts expected = {
        " RA(10)=0;  RA(16)=00;  RA(2)=00000000",
        " PC(10)=0;  PC(16)=00;  PC(2)=00000000",
        "SAK(10)=0; SAK(16)=00; SAK(2)=00000000",
        " RS(10)=0; RS(16)=0000; RS(2)=0000000000000000",
        " RK(10)=0; RK(16)=0000; RK(2)=0000000000000000",
        " R1(10)=0; R1(16)=0000; R1(2)=0000000000000000",
        " R2(10)=0; R2(16)=0000; R2(2)=0000000000000000",
        " RP(10)=0; RP(16)=0; RP(2)=000",
        "C=0; Z=0; S=0",
    };
    EXPECT_EQ(RegisterLines(MachineState{}), expected);
}

// The same bits read differently by register: 0xFFFF is 65535 in RS but -1 in R1.
TEST(RegisterLines, UnsignedWordRegistersSignedGeneralOnes) {
    MachineState s;
    s.RA = 255;
    s.SAK = 10;
    s.PC = 0xB4;
    s.RS = 0xFFFF;
    s.RK = 0x8000;
    s.R[0] = -1;
    s.R[1] = -32768;
    s.RP = 5;
    const RegisterTexts lines = RegisterLines(s);
    EXPECT_EQ(lines[0], " RA(10)=255;  RA(16)=FF;  RA(2)=11111111");
    EXPECT_EQ(lines[1], " PC(10)=180;  PC(16)=B4;  PC(2)=10110100");
    EXPECT_EQ(lines[2], "SAK(10)=10; SAK(16)=0A; SAK(2)=00001010");
    EXPECT_EQ(lines[3], " RS(10)=65535; RS(16)=FFFF; RS(2)=1111111111111111");
    EXPECT_EQ(lines[4], " RK(10)=32768; RK(16)=8000; RK(2)=1000000000000000");
    EXPECT_EQ(lines[5], " R1(10)=-1; R1(16)=FFFF; R1(2)=1111111111111111");
    EXPECT_EQ(lines[6], " R2(10)=-32768; R2(16)=8000; R2(2)=1000000000000000");
    EXPECT_EQ(lines[7], " RP(10)=5; RP(16)=5; RP(2)=101");
    EXPECT_EQ(lines[8], "C=1; Z=0; S=1");
    EXPECT_EQ(LongestRegisterLine(), lines[6].size());  // a general register at -32768
}

// Bit 2 of RP is C, bit 1 is Z and bit 0 is S, so 6 gives C=1; Z=1; S=0.
TEST(RegisterLines, FlagsLineReadsEachBit) {
    const std::pair<std::uint8_t, const char*> cases[] = {{0, "C=0; Z=0; S=0"}, {1, "C=0; Z=0; S=1"},
                                                          {2, "C=0; Z=1; S=0"}, {4, "C=1; Z=0; S=0"},
                                                          {6, "C=1; Z=1; S=0"}, {7, "C=1; Z=1; S=1"}};
    for (const auto& [rp, text] : cases) {
        MachineState s;
        s.RP = rp;
        // The int conversion makes a failure print the number, since a uint8_t would stream as a
        // character.
        EXPECT_EQ(RegisterLines(s)[8], text) << int{rp};
    }
}

}  // namespace
}  // namespace vorn
