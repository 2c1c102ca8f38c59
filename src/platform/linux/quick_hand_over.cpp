/*
 * Passes one line of text to a program already listening on a Unix socket and sorts its reply into
 * a QuickAnswer. quickSocketPath builds the socket's path from a key and a folder, or gives none.
 * quickHandOver takes such a path, checks who owns the folder, the socket and the listening
 * process, and only then lets exchangeLine send the line and read the reply. Failures before that
 * point give NotThere, later ones Unanswered. Nothing is kept between calls.
 */
#include "platform/linux/quick_hand_over.hpp"

#include "app/remote_control.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace tarvo {

namespace {

// As SingleInstance keeps them: the stem is the key itself when it is plain
// and short, and the socket's path must fit its address.
constexpr std::size_t maxStemLength = 64;
constexpr std::size_t maxSocketPathBytes = 90;

// The ranges are spelled out so that the locale has no say. With no slash allowed, the key cannot
// lead out of the folder.
bool plainKey(std::string_view key) {
    if (key.empty() || key.size() > maxStemLength) {
        return false;
    }
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// An absolute path with no empty, "." or ".." part, as the toolkit would
// leave it.
bool cleanAbsolute(std::string_view path) {
    if (path.size() < 2 || path.front() != '/' || path.back() == '/') {
        return false;
    }
    std::size_t start = 1;
    // For "/run/user" the parts are "run" (start 1, end 4) and "user" (start 5, end 9); start then
    // becomes 10, past the size of 9, and the loop ends. In "/run//user" the second part is empty,
    // so the path is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The user's own folder that no one else may enter, not a link to one.
bool privateFolder(const std::string& folder) {
    struct stat info {};
    // lstat sees a link as a link, so S_ISDIR fails for it. Mode 0700 passes, 0710 does not.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool ownSocket(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// The monotonic clock keeps deadlines right when the system time is changed.
long long nowMs() {
    timespec at{};
    ::clock_gettime(CLOCK_MONOTONIC, &at);
    return static_cast<long long>(at.tv_sec) * 1000 + at.tv_nsec / 1'000'000;
}

} // namespace

std::optional<std::string> quickSocketPath(std::string_view key, std::string_view runtimeFolder) {
    if (!plainKey(key) || !cleanAbsolute(runtimeFolder)) {
        return std::nullopt;
    }
    std::string path = std::string(runtimeFolder) + "/" + std::string(key) + ".socket";
    // With "/run/user/1000" (14 bytes) the longest key gives 14 + 1 + 64 + 7 = 86 bytes, which
    // fits.
    if (path.size() > maxSocketPathBytes) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> exchangeLine(int fd, std::string_view line, int timeoutMs) {
    const long long deadline = nowMs() + std::max(timeoutMs, 0);
    std::string request(line);
    request += '\n';
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process. A partial send counts as failure.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return std::nullopt;
    }
    std::string answer;
    while (answer.find('\n') == std::string::npos && answer.size() < maxRequestBytes) {
        pollfd wait{fd, POLLIN, 0};
        // The time left is worked out anew each round, so neither signals nor an answer in small
        // pieces restart the wait.
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max(deadline - nowMs(), 0LL)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char chunk[64];
        // A timeout or a failed poll becomes -1 and ends the loop just as a closed connection
        // does.
        const ssize_t got = ready > 0 ? ::recv(fd, chunk, sizeof chunk, 0) : -1;
        if (got <= 0) {
            break;
        }
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    const std::size_t end = answer.find('\n');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    answer.resize(end);
    return answer;
}

QuickAnswer quickHandOver(const std::string& socketPath, std::string_view line, int timeoutMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t slash = socketPath.rfind('/');
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path ||
        slash == std::string::npos) {
        return QuickAnswer::NotThere;
    }
    // The size check above leaves room for the closing zero, which the zeroed address already
    // holds.
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    // What another user placed or serves here is not asked, as
    // SingleInstance does not ask it.
    if (!privateFolder(socketPath.substr(0, std::max<std::size_t>(slash, 1))) ||
        !ownSocket(socketPath)) {
        return QuickAnswer::NotThere;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return QuickAnswer::NotThere;
    }
    const long long deadline = nowMs() + std::max(timeoutMs, 1);
    // 1500 ms becomes 1 s and 500000 µs. It bounds the blocking send, which exchangeLine's own
    // deadline does not cover.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // The path could have been replaced since it was checked, so the kernel is also asked whose
    // process is at the other end.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        ::close(fd);
        return QuickAnswer::NotThere;
    }
    const std::optional<std::string> said =
        exchangeLine(fd, line, static_cast<int>(std::max(deadline - nowMs(), 0LL)));
    // A failed send and an unknown reply also count as Unanswered.
    const QuickAnswer result = !said                     ? QuickAnswer::Unanswered
                               : *said == requestTaken   ? QuickAnswer::Taken
                               : *said == requestRefused ? QuickAnswer::Refused
                                                         : QuickAnswer::Unanswered;
    ::close(fd);
    return result;
}

} // namespace tarvo
