#include "model/configuration_text.hpp"

#include "model/files.hpp"
#include "model/text.hpp"

#include <cerrno>
#include <filesystem>

namespace tarvo {

namespace {
// Views, not C strings: every line of the file is compared with these, and a
// view's length is known without counting.
constexpr std::string_view sectionNames[] = {"SETTINGS", "BUTTONS", "FAVORITES",
                                             "ALARMS",   "SOUNDS",  "FILE_DIALOG_PARAMETERS"};

std::string_view sectionNameOf(std::string_view text) {
    for (std::string_view name : sectionNames) {
        if (equalsNoCase(text, name)) {
            return name;
        }
    }
    return {};
}

// The line that starts at `at` as read, without its line end; `next` is
// where the line after it starts (past the end after the last line).
std::string_view rawLineAt(std::string_view bytes, std::size_t at, std::size_t& next) {
    const std::size_t newline = bytes.find('\n', at);
    const std::size_t stop = newline == std::string_view::npos ? bytes.size() : newline;
    std::size_t length = stop - at;
    if (newline != std::string_view::npos && length > 0 && bytes[stop - 1] == '\r') {
        --length;
    }
    next = stop + 1;
    return bytes.substr(at, length);
}
} // namespace

ConfigurationText::ConfigurationText(std::string bytes) : bytes_(std::move(bytes)) {
    const std::size_t end = bytes_.find('\x1a');
    if (end != std::string::npos) {
        bytes_.resize(end);
    }
    const std::string_view all(bytes_);
    std::size_t next = 0;
    for (std::size_t start = 0; start < all.size(); start = next) {
        const std::string_view name = sectionNameOf(trim(rawLineAt(all, start, next)));
        if (!name.empty()) {
            sectionLines_.push_back(SectionLine{start, next, name});
        }
    }
}

std::optional<std::string> readConfigurationBytes(const std::string& path, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure;
    // it is saved below before the filesystem calls can change it.
    errno = 0;
    std::optional<std::string> bytes = files::readAll(path);
    if (bytes) {
        return bytes;
    }
    const int readError = errno;
    // Why, asked after the failure: the common case of a missing file costs
    // one call, as before.
    const fs::file_status entry = fs::symlink_status(path, error);
    // The path itself was asked about, not a link's target. This is the one failure that leaves
    // the error empty; the lookup may have set it for the missing entry.
    if (entry.type() == fs::file_type::not_found) {
        error.clear();
        return std::nullopt;
    }
    if (error) {
        return std::nullopt;
    }
    // A link that leads nowhere, or round in a loop, is there all the same.
    const fs::file_status target = fs::status(path, error);
    if (error) {
        return std::nullopt;
    }
    // EIO stands in when the read left no errno, so a failure on something that exists never looks
    // like a missing file.
    error = fs::is_directory(target)
                ? std::make_error_code(std::errc::is_a_directory)
                : std::error_code(readError != 0 ? readError : EIO, std::generic_category());
    return std::nullopt;
}

std::optional<ConfigurationText> ConfigurationText::readFile(const std::string& path) {
    std::error_code ignored;
    return readFile(path, ignored);
}

std::optional<ConfigurationText> ConfigurationText::readFile(const std::string& path,
                                                             std::error_code& error) {
    std::optional<std::string> bytes = readConfigurationBytes(path, error);
    if (!bytes) {
        return std::nullopt;
    }
    return ConfigurationText(std::move(*bytes));
}

std::string_view ConfigurationText::firstLine() const {
    std::size_t next = 0;
    return rawLineAt(bytes_, 0, next);
}

bool ConfigurationText::Lines::next(std::string_view& line) {
    if (at_ >= end_ || at_ >= bytes_.size()) {
        return false;
    }
    std::size_t following = 0;
    line = trim(rawLineAt(bytes_, at_, following));
    at_ = following;
    return true;
}

std::optional<ConfigurationText::Range>
ConfigurationText::section(std::string_view name,
                           const std::vector<std::string_view>& stops) const {
    const auto isOneOf = [&](std::string_view sectionName) {
        for (std::string_view stop : stops) {
            if (equalsNoCase(sectionName, stop)) {
                return true;
            }
        }
        return false;
    };
    for (auto it = sectionLines_.begin(); it != sectionLines_.end(); ++it) {
        if (!equalsNoCase(it->name, name)) {
            continue;
        }
        // In "BUTTONS\r\nX\r\nALARMS\r\n" with ALARMS as a stop, the range of BUTTONS is 9 to 12.
        // Section names that are not among the stops stay inside the range.
        Range range{it->next, bytes_.size()};
        for (auto later = it + 1; later != sectionLines_.end(); ++later) {
            if (isOneOf(later->name)) {
                range.end = later->begin;
                break;
            }
        }
        return range;
    }
    return std::nullopt;
}

} // namespace tarvo
