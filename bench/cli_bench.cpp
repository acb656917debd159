// vorn-cli as a whole process, beside a C++ hello-world process: start-up,
// loading a small test file, running it and writing the dump.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Starts program with args, its output going to /dev/null, and waits for it.
bool RunProcess(const char* program, const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Process(benchmark::State& state, const char* program, const std::vector<std::string>& args) {
    for (auto _ : state) {
        if (!RunProcess(program, args)) {
            state.SkipWithError("the process failed");
            break;
        }
    }
}

void BM_HelloWorldProcess(benchmark::State& state) {
    Process(state, HELLO_WORLD_PATH, {});
}

void BM_VornCliLoadRunProcess(benchmark::State& state) {
    Process(state, VORN_CLI_PATH, {"load", VORN_SOURCE_DIR "/examples/sum_array.dat", "run"});
}

BENCHMARK(BM_HelloWorldProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VornCliLoadRunProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
