#pragma once

#include <fcntl.h>
#include <poll.h>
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

// A helper process whose lines are read as it writes them, to be killed at a chosen one. The
// child is killed and reaped whatever happens to the test. With holdStdin its standard input is
// a pipe the parent keeps open, so a child that waits on it waits until it is killed.
class CLineChild {
public:
    CLineChild(const char* program, const std::vector<std::string>& args, bool holdStdin = false)
    {
        int out[2], in[2] = {-1, -1};
        if (pipe(out) != 0)
            return;
        if (holdStdin && pipe(in) != 0) {
            close(out[0]);
            close(out[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (holdStdin) {
            posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, in[1]);
        }
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_fd = out[0];
        if (holdStdin) {
            close(in[0]);
            m_stdin = in[1];
        }
    }
    ~CLineChild()
    {
        Kill();
        if (m_fd >= 0)
            close(m_fd);
        if (m_stdin >= 0)
            close(m_stdin);
    }
    CLineChild(const CLineChild&) = delete;
    CLineChild& operator=(const CLineChild&) = delete;

    bool Started() const { return m_pid > 0 && m_fd >= 0; }
    // The next line the child wrote; false when it ended, or wrote none within the watchdog's
    // time (the test then fails in place of hanging).
    bool ReadLine(std::string& line, int watchdogSeconds = 120)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(watchdogSeconds);
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(m_fd, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    // SIGKILL; true when the child died of it.
    bool Kill()
    {
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        const pid_t reaped = waitpid(m_pid, &status, 0);
        m_pid = -1;
        return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    int m_stdin = -1;
    std::string m_buffer;
};

} // namespace DoorwardTest
