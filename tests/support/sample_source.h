#pragma once

// The assembler source that the widget tests of the workbench and of the
// assembler entry open: it copies the word -7 of cell 40 into cell 41, in
// base 3 and from its own start address 16.
namespace vorn::test_support {

inline constexpr char kCellCopySource[] =
    "; копия ячейки\n"
    ".BASE 3, FROM\n"
    ".START MAIN\n"
    ".ORG 16\n"
    "MAIN:  LD R2, FROM\n"
    "       ST R2, TO\n"
    "       HLT\n"
    ".ORG 40\n"
    "FROM:  .WORD -7\n"
    "TO:    .WORD 0\n";

}  // namespace vorn::test_support
