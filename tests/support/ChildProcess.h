#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace DoorwardTest {

// What a helper process of a crash test gave.
struct ChildRun {
    bool killed = false;            // died of SIGKILL
    int exitCode = -1;              // otherwise its exit code
    std::vector<std::string> lines; // what it wrote on stdout
};

// Runs program with args (and this process's environment), its stdout kept in outFile; a child
// that does not end within the watchdog's time is killed and fails the test.
inline ChildRun RunChild(const char* program, const std::vector<std::string>& args, const std::string& outFile,
                         int watchdogSeconds = 120)
{
    ChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, rc) << program;
    if (rc != 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(watchdogSeconds);
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child did not end: " << program;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    std::remove(outFile.c_str());
    return run;
}

} // namespace DoorwardTest
