#include "model/files.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tarvo::files {

namespace fs = std::filesystem;

namespace {
fs::file_status statusOf(std::string_view p) {
    std::error_code ec;
    if (p.empty()) {
        return fs::file_status{fs::file_type::not_found};
    }
    return fs::status(fs::path(p), ec);
}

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
    const auto found = known_.find(p);
    if (found != known_.end()) {
        return found->second;
    }
    return known_.emplace(std::string(p), statusOf(p)).first->second;
}

bool StatusCache::exists(std::string_view p) {
    return fs::exists(status(p));
}

bool StatusCache::isFolder(std::string_view p) {
    return fs::is_directory(status(p));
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
