#include <iostream>
#include <string_view>
#include <vector>

#include "cli/asm/asm_runner.h"

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    // argc may be 0 when the program is started with an empty argument vector.
    const std::vector<std::string_view> args(argc > 0 ? argv + 1 : argv, argv + argc);
    return vorn::RunAsm(args, std::cout, std::cerr);
}
