#include "model/files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

#if !defined(_WIN32)
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#endif

namespace tarvo::files {

namespace fs = std::filesystem;

namespace {
#if defined(_WIN32)
fs::file_status statusOf(std::string_view p) {
    std::error_code ec;
    if (p.empty()) {
        return fs::file_status{fs::file_type::not_found};
    }
    return fs::status(fs::path(p), ec);
}
#else
fs::file_type typeOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return fs::file_type::regular;
    }
    if (S_ISDIR(mode)) {
        return fs::file_type::directory;
    }
    if (S_ISCHR(mode)) {
        return fs::file_type::character;
    }
    if (S_ISBLK(mode)) {
        return fs::file_type::block;
    }
    if (S_ISFIFO(mode)) {
        return fs::file_type::fifo;
    }
    if (S_ISSOCK(mode)) {
        return fs::file_type::socket;
    }
    return fs::file_type::unknown;
}

// What std::filesystem::status answers, asked of stat() directly: a load
// asks thousands of times, and building a path object for each costs more
// than the call itself.
fs::file_status statusOf(std::string_view p) {
    if (p.empty()) {
        return fs::file_status{fs::file_type::not_found};
    }
    // stat() takes a terminated string; most paths fit the buffer.
    std::array<char, 512> buffer;
    std::string longPath;
    const char* terminated = buffer.data();
    if (p.size() < buffer.size()) {
        std::memcpy(buffer.data(), p.data(), p.size());
        buffer[p.size()] = '\0';
    } else {
        longPath = p;
        terminated = longPath.c_str();
    }
    struct stat st;
    if (::stat(terminated, &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return fs::file_status{fs::file_type::not_found};
        }
        return fs::file_status{error == EOVERFLOW ? fs::file_type::unknown : fs::file_type::none};
    }
    return fs::file_status{typeOf(st.st_mode),
                           static_cast<fs::perms>(st.st_mode) & fs::perms::mask};
}
#endif

bool isExecutable(const fs::file_status& st) {
#if defined(_WIN32)
    (void)st;
    return false;
#else
    const fs::perms execBits =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return fs::is_regular_file(st) && (st.permissions() & execBits) != fs::perms::none;
#endif
}
} // namespace

bool exists(std::string_view p) {
    return fs::exists(statusOf(p));
}

bool isFolder(std::string_view p) {
    return fs::is_directory(statusOf(p));
}

bool isRegularFile(std::string_view p) {
    return fs::is_regular_file(statusOf(p));
}

bool isExecutableFile(std::string_view p) {
    return isExecutable(statusOf(p));
}

fs::file_status StatusCache::status(std::string_view p) {
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    const std::size_t hash = std::hash<std::string_view>{}(p);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            slot = Slot{true, hash, paths_.size(), p.size(), statusOf(p)};
            paths_ += p;
            ++used_;
            return slot.status;
        }
        if (slot.hash == hash && std::string_view(paths_).substr(slot.offset, slot.length) == p) {
            return slot.status;
        }
    }
}

void StatusCache::grow() {
    std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(1024, 2 * slots_.size())));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.used) {
            continue;
        }
        std::size_t i = slot.hash & mask;
        while (slots_[i].used) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
}

bool StatusCache::exists(std::string_view p) {
    return fs::exists(status(p));
}

bool StatusCache::isFolder(std::string_view p) {
    return fs::is_directory(status(p));
}

bool StatusCache::isRegularFile(std::string_view p) {
    return fs::is_regular_file(status(p));
}

bool StatusCache::isExecutableFile(std::string_view p) {
    return isExecutable(status(p));
}

std::optional<std::string> readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    std::string bytes;
    if (!ec && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size said, read to the real end (the file may grow, or
    // not be a regular file at all).
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool replaceAtomically(const std::string& p, std::string_view bytes) {
    const fs::path target(p);
    fs::path temp = target;
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
        out.close();
        if (out.fail()) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

} // namespace tarvo::files
