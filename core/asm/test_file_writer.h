#pragma once

#include <string>
#include <string_view>

#include "core/asm/assembled_program.h"

namespace vorn {

// The first line of every test file that the assembler writes: a test file
// that does not begin with it was written by hand.
inline constexpr std::string_view kAssembledMark =
    "# Собран ассемблером из исходного текста: правьте исходный текст, а не этот файл";

// Whether the file fileName begins with kAssembledMark (false when it cannot
// be read).
bool WrittenByAssembler(const std::string& fileName);

// The test file of a program, as the loader reads it: kAssembledMark, the
// source's leading comments, the word of cell 0 (a word line before any segment section), the
// base sections for cells 1 to 7, the start address section, then each run
// of cells from 8 on after its segment section; every word in octal followed
// by a "#" comment with its cell and its source line. Outside the comments it
// holds only digits, blanks and the keywords of its sections.
std::string TestFileText(const AssembledProgram& program);

// Every line of the source beside the cells and octal words it gave.
std::string ListingText(const AssembledProgram& program, std::string_view source);

}  // namespace vorn
