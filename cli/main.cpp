#include <csignal>
#include <cstdio>
#include <iostream>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/cli_runner.h"
#include "core/asm/reason_keeping_buffer.h"

namespace {
// Larger than the whole output, so that it leaves in one write.
char outputBuffer[1 << 16];
}  // namespace

int main(int argc, char* argv[]) {
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    // A reader that goes away is a failed write, said and ended with its
    // status, not a silent end by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    // argc may be 0 when the program is started with an empty argument vector.
    const std::vector<std::string_view> args(argc > 0 ? argv + 1 : argv, argv + argc);
    // A failed write is said with the system's reason (a full disk, say).
    vorn::ReasonKeepingBuffer output(*std::cout.rdbuf());
    std::ostream out(&output);
    return vorn::RunCli(args, out, std::cerr);
}
