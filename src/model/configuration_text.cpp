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

bool isSectionName(std::string_view text) {
    for (std::string_view name : sectionNames) {
        if (equalsNoCase(text, name)) {
            return true;
        }
    }
    return false;
}
} // namespace

ConfigurationText::ConfigurationText(std::string bytes) : bytes_(std::move(bytes)) {
    const std::size_t end = bytes_.find('\x1a');
    if (end != std::string::npos) {
        bytes_.resize(end);
    }
    lines_.reserve(bytes_.size() / 24 + 1);
    std::size_t start = 0;
    while (start < bytes_.size()) {
        std::size_t newline = bytes_.find('\n', start);
        const std::size_t stop = newline == std::string::npos ? bytes_.size() : newline;
        std::size_t length = stop - start;
        if (newline != std::string::npos && length > 0 && bytes_[stop - 1] == '\r') {
            --length;
        }
        const std::string_view raw = std::string_view(bytes_).substr(start, length);
        const std::string_view trimmed = trim(raw);
        lines_.push_back(Span{start, length,
                              start + static_cast<std::size_t>(trimmed.data() - raw.data()),
                              trimmed.size()});
        if (isSectionName(trimmed)) {
            sectionLines_.push_back(lines_.size() - 1);
        }
        start = stop + 1;
    }
}

std::optional<std::string> readConfigurationBytes(const std::string& path, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    errno = 0;
    std::optional<std::string> bytes = files::readAll(path);
    if (bytes) {
        return bytes;
    }
    const int readError = errno;
    // Why, asked after the failure: the common case of a missing file costs
    // one call, as before.
    const fs::file_status entry = fs::symlink_status(path, error);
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

std::string_view ConfigurationText::rawLine(std::size_t index) const {
    const Span& s = lines_[index];
    return std::string_view(bytes_).substr(s.offset, s.length);
}

std::optional<ConfigurationText::Range>
ConfigurationText::section(std::string_view name,
                           const std::vector<std::string_view>& stops) const {
    const auto isOneOf = [&](std::size_t index) {
        for (std::string_view stop : stops) {
            if (equalsNoCase(line(index), stop)) {
                return true;
            }
        }
        return false;
    };
    for (auto it = sectionLines_.begin(); it != sectionLines_.end(); ++it) {
        if (!equalsNoCase(line(*it), name)) {
            continue;
        }
        Range range{*it + 1, lines_.size()};
        for (auto next = it + 1; next != sectionLines_.end(); ++next) {
            if (isOneOf(*next)) {
                range.end = *next;
                break;
            }
        }
        return range;
    }
    return std::nullopt;
}

} // namespace tarvo
