/*
 * Runs a program through posix_spawn and blocks until it ends. RunProcess and RunIntoClosedPipe
 * describe the child's descriptors 1 and 2 as file actions and hand them to SpawnAndWait, which
 * starts the child with this process's environment and turns its end into one number. RunCaptured
 * builds on RunProcess and reads the two files back once the child is gone.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace vorn::test_support {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Spawns program with args after the file actions and waits for it.
int SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    // The pointers borrow the strings of args, which outlive the call; the null added after them
    // ends the list for posix_spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    // Released here whether or not the start succeeded, so callers initialise the actions but must
    // not destroy them.
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    return SpawnAndWait(program, args, actions);
}

int RunIntoClosedPipe(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& errFile) {
    int ends[2];
    // Close-on-exec keeps the child from inheriting ends[1] under its own number; the copy that
    // dup2 makes at descriptor 1 does not carry the flag and stays open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    ::close(ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int status = SpawnAndWait(program, args, actions);
    ::close(ends[1]);
    return status;
}

ProcessResult RunCaptured(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& folder) {
    const auto outFile = folder / "stdout", errFile = folder / "stderr";
    // The files have to be read after this call, when the child has finished writing.
    const int status = RunProcess(program, args, outFile, errFile);
    return {status, ReadAll(outFile), ReadAll(errFile)};
}

}  // namespace vorn::test_support
