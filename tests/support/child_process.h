// A program run as a child process with its standard output read through a
// pipe: started, read in bounded waits, and reaped (killed when its time
// runs out). Shared by the networked-play process tests and benchmark.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace vk::test {

struct ChildProcess {
    using Clock = std::chrono::steady_clock;

    pid_t pid = -1;
    int fd = -1;
    std::string out;
    int status = -1;

    bool start(const std::string& program, const std::vector<std::string>& args) {
        int pipefd[2];
        if (::pipe(pipefd) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipefd[0]);
        std::string name = program;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{name.data()};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int r = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipefd[1]);
        fd = pipefd[0];
        return r == 0;
    }
    // Reads what is there within `ms`; false at the end of the output.
    bool pump(int ms) {
        if (fd < 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return true;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            ::close(fd);
            fd = -1;
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
        return true;
    }
    // Reads to the end and reaps the process; kills it when time runs out.
    void finish(Clock::time_point until) {
        while (fd >= 0 && Clock::now() < until) pump(50);
        if (fd >= 0) {
            ::kill(pid, SIGKILL);
            while (pump(50)) {}
        }
        ::waitpid(pid, &status, 0);
    }
};

}  // namespace vk::test
