#include <csignal>
#include <iostream>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/asm/asm_runner.h"
#include "core/asm/file_output.h"
#include "core/asm/reason_keeping_buffer.h"

namespace {

// Interrupted while writing, the program leaves no temporary file behind.
extern "C" void EndOnSignal(int signal) {
    vorn::RemovePendingTemporaryFile();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, EndOnSignal);
    // A reader that goes away is a failed write, said and ended with its
    // status, not a silent end by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    // argc may be 0 when the program is started with an empty argument vector.
    const std::vector<std::string_view> args(argc > 0 ? argv + 1 : argv, argv + argc);
    // A failed write is said with the system's reason (a full disk, say).
    vorn::ReasonKeepingBuffer output(*std::cout.rdbuf());
    std::ostream out(&output);
    return vorn::RunAsm(args, out, std::cerr);
}
