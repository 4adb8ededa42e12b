// Shell commands for tests: what a command prints on stdout and how it ends.
#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace testsupport {

struct CommandRun {
    int status = -1;     // the exit status; -1 when it could not start or did not exit
    std::string output;  // what it printed on stdout
};

inline CommandRun run_command(const std::string& command)
{
    CommandRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// What a shell command prints on stdout.
inline std::string run(const std::string& command)
{
    return run_command(command).output;
}

} // namespace testsupport
