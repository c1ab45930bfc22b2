#include "Child.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace recordrun {

Child::Child(const std::vector<std::string>& arguments) {
    // A child that ended must not end the test when told something more.
    static std::once_flag quiet;
    std::call_once(quiet, [] { std::signal(SIGPIPE, SIG_IGN); });
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(RECORD_COPY)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, RECORD_COPY, &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

Child::~Child() {
    if (started() && !ended(std::chrono::milliseconds(0))) kill();
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
}

bool Child::started() const { return pid_ > 0; }

bool Child::readMore(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{output_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // it ended
        pending_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

void Child::say(const std::string& text) {
    const std::string bytes = text + "\n";
    if (input_ >= 0 && ::write(input_, bytes.data(), bytes.size()) < 0) {
        // It ended: what it is told goes nowhere, and its lines say so.
    }
}

bool Child::ended(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!ended_) {
        const pid_t got = ::waitpid(pid_, &status_, WNOHANG);
        if (got == pid_ || (got < 0 && errno != EINTR)) ended_ = true;
        if (ended_ || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ended_;
}

bool Child::kill() {
    if (!started() || ended(std::chrono::milliseconds(0))) return false;
    ::kill(pid_, SIGKILL);
    return ended(std::chrono::seconds(20)) && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
}

std::optional<unsigned long> Child::exitCode(std::chrono::milliseconds wait) {
    if (!started() || !ended(wait) || !WIFEXITED(status_)) return std::nullopt;
    return static_cast<unsigned long>(WEXITSTATUS(status_));
}

}  // namespace recordrun
