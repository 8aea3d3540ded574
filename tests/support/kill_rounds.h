#pragma once
// Crash harness: runs a writer in a forked child that reports each acknowledged write through
// a pipe, and kills it with SIGKILL after a given delay. What the parent then finds on disk
// is what a sudden end of the game would leave.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace test_support {

using Ack = std::function<void(std::uint32_t)>;

struct KilledWriter {
    std::vector<std::uint32_t> acks;  // in the order the child sent them
    bool killed = false;              // ended by the SIGKILL (not by its own exit)
    int exitCode = -1;                // when it exited by itself
};

// `writer` runs in the child; it must loop until killed (or give up after a bound of its
// own) and call ack(n) after each write that returned. It never returns into the test.
// The delay counts from the fork, or, with afterFirstAck, from the first acknowledged write,
// so that a busy machine still yields kills in the middle of writing.
inline KilledWriter RunAndKill(const std::function<void(const Ack&)>& writer,
                               std::chrono::microseconds delay, bool afterFirstAck) {
    KilledWriter result;
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        ::close(fds[0]);
        Ack ack = [fd = fds[1]](std::uint32_t n) {
            if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
        };
        writer(ack);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::uint32_t n = 0;
    if (afterFirstAck) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 20000) == 1 &&
            ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
            result.acks.push_back(n);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // Acks written before the kill are still in the pipe.
    while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) result.acks.push_back(n);
    ::close(fds[0]);
    return result;
}

}  // namespace test_support
