// Starts a program of a test with the test's environment, without a shell.
#pragma once

#include <spawn.h>

#include <string>
#include <vector>

extern char** environ;

namespace tovisk::test {

// The process id, or -1 when it could not be started.
inline pid_t SpawnProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace tovisk::test
