#pragma once

// Starting a program as a process of its own and waiting for it (POSIX).
#include <filesystem>
#include <string>
#include <vector>

namespace vorn::test_support {

// Starts program with args, its stdout and stderr going to the files named
// (created or emptied; "/dev/null" to drop them), and waits for it. Gives its
// exit status, or -1 when it could not start or did not exit normally.
int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& outFile, const std::filesystem::path& errFile);

// Starts program with args, its stdout a pipe that nobody reads any more (its
// reading end closed before the start), its stderr going to errFile, and
// waits for it. Gives its exit status, or -1 as RunProcess does: a program
// that its first write to stdout ends by SIGPIPE gives -1.
int RunIntoClosedPipe(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& errFile);

struct ProcessResult {
    int status = -1;
    std::string out, err;
};

// The same, with stdout and stderr captured through files in folder.
ProcessResult RunCaptured(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& folder);

}  // namespace vorn::test_support
