#include "platform/linux/process_start.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace tarvo {

namespace {

// What a child tells through the report pipe before it ends; nothing comes
// when the exec succeeded, since the pipe closes with it.
struct Report {
    ProcessStart::Step step;
    int error;
};

// Only async-signal-safe calls from here on: the parent may have threads,
// and the child has a copy of their locks in whatever state they were.
[[noreturn]] void fail(int pipe, ProcessStart::Step step) {
    const Report report{step, errno};
    [[maybe_unused]] const ssize_t written = ::write(pipe, &report, sizeof report);
    ::_exit(127);
}

// Every descriptor above the standard three closes at the exec: the ones a
// library opened without close-on-exec would otherwise reach the program.
void closeOnExecAbove2(long openMax) {
#ifdef SYS_close_range
    constexpr unsigned closeRangeCloexec = 1U << 2U; // CLOSE_RANGE_CLOEXEC
    if (::syscall(SYS_close_range, 3U, ~0U, closeRangeCloexec) == 0) {
        return;
    }
#endif
    for (long fd = 3; fd < openMax; ++fd) {
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
        }
    }
}

// The program's start owes nothing to our own signal handling: the signals
// we ignore or block (a file-size signal, say) are the defaults again.
void defaultSignals() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

} // namespace

ProcessStart startDetachedProcess(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& directory) {
    // Everything the children need is made here: after the fork they may not
    // allocate.
    std::error_code error;
    const std::string file = std::filesystem::absolute(program, error).string();
    if (error) {
        return {ProcessStart::Step::Program, error.value()};
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(file.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const char* folder = directory.empty() ? nullptr : directory.c_str();
    rlimit limit{};
    const long openMax = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                             ? static_cast<long>(limit.rlim_cur)
                             : 65536;

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return {ProcessStart::Step::System, errno};
    }
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int forkError = errno;
        ::close(report[0]);
        ::close(report[1]);
        return {ProcessStart::Step::System, forkError};
    }
    if (middle == 0) {
        // The middle child leads a session of its own and leaves the program
        // to it: with the middle one ended at once, the program is adopted by
        // init (or the session's subreaper) and never becomes our zombie.
        ::close(report[0]);
        defaultSignals();
        ::setsid();
        const pid_t child = ::fork();
        if (child < 0) {
            fail(report[1], ProcessStart::Step::System);
        }
        if (child > 0) {
            ::_exit(0);
        }
        closeOnExecAbove2(openMax);
        if (folder && ::chdir(folder) != 0) {
            fail(report[1], ProcessStart::Step::Folder);
        }
        ::execv(argv[0], argv.data());
        fail(report[1], ProcessStart::Step::Program);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe ends at the exec or with the report; its write end is in no
    // other process of ours, as it closes at every exec.
    Report told{};
    std::size_t got = 0;
    while (got < sizeof told) {
        const ssize_t n =
            ::read(report[0], reinterpret_cast<char*>(&told) + got, sizeof told - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(report[0]);
    if (got == sizeof told) {
        return {told.step, told.error};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The middle child ended before its fork without a word.
        return {ProcessStart::Step::System, ECHILD};
    }
    return {};
}

std::optional<std::string> runForOutput(const std::string& program,
                                        const std::vector<std::string>& arguments, int timeoutMs) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    rlimit limit{};
    const long openMax = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                             ? static_cast<long>(limit.rlim_cur)
                             : 65536;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(output[0]);
        ::close(output[1]);
        return std::nullopt;
    }
    if (child == 0) {
        defaultSignals();
        // Nothing to read, and its complaints are not ours to show.
        const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(output[1], 1) < 0 ||
            ::dup2(nothing, 2) < 0) {
            ::_exit(127);
        }
        closeOnExecAbove2(openMax);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    bool late = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd ready{output[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            late = polled == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ended = true;
        } else {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(output[0]);
    if (late) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace tarvo
