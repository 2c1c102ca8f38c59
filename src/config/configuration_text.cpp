/*
 * Turns a configuration file's bytes into sections that are walked line by line without copying.
 * The constructor first settles the Ctrl-Z marks, then makes one pass that notes where section
 * names and category lines start. A section lookup uses those notes and returns byte offsets,
 * which the line walker turns back into lines. Offsets count the bytes left after the marks are
 * gone, so that cleaning has to come before the indexing.
 */
#include "config/configuration_text.hpp"

#include "model/files.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace tarvo {

namespace {
// Views, not C strings: every line of the file is compared with these, and a
// view's length is known without counting.
constexpr std::string_view sectionNames[] = {"SETTINGS", "BUTTONS", "FAVORITES",
                                             "ALARMS",   "SOUNDS",  "FILE_DIALOG_PARAMETERS"};

std::string_view sectionNameOf(std::string_view text) {
    // ALARMS has 6 characters and FILE_DIALOG_PARAMETERS 22, the shortest and longest in the
    // table; a new name outside these bounds needs them widened.
    if (text.size() < 6 || text.size() > 22) {
        return {};
    }
    for (std::string_view name : sectionNames) {
        if (equalsNoCase(text, name)) {
            return name;
        }
    }
    return {};
}

// Every line is trimmed as it is read, and most have nothing to trim.
std::string_view trimmed(std::string_view line) {
    const auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (!line.empty() && !white(line.front()) && !white(line.back())) {
        return line;
    }
    return trim(line);
}
} // namespace

ConfigurationText::ConfigurationText(std::string bytes)
    : bytes_(std::make_shared<std::string>(std::move(bytes))) {
    std::string& text = *bytes_;
    const std::size_t endMark = text.find('\x1a');
    if (endMark != std::string::npos) {
        std::size_t tail = text.size();
        // Walks back over white space and further marks. Reaching the first mark means nothing
        // else follows it: "A\n\x1a\r\n" is cut to "A\n".
        while (tail > endMark && (text[tail - 1] == '\x1a' || isWhiteSpace(text[tail - 1]))) {
            --tail;
        }
        if (tail == endMark) {
            text.resize(endMark);
        } else {
            const auto lineFeeds =
                std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(endMark), '\n');
            strayEndOfFileLine_ =
                static_cast<int>(std::min<std::ptrdiff_t>(lineFeeds, INT_MAX - 1)) + 1;
            std::erase(text, '\x1a');
        }
    }
    Lines all = lines({0, text.size()});
    std::string_view line;
    for (std::size_t start = 0; all.next(line); start = all.position()) {
        const std::string_view name = sectionNameOf(line);
        if (!name.empty()) {
            sectionLines_.push_back(SectionLine{start, all.position(), name});
        } else if (line.size() >= 8 && foldCase(line.front()) == 'c' &&
                   startsWithNoCase(line, "CATEGORY")) {
            categoryLines_.push_back(Range{start, all.position()});
        }
    }
}

std::optional<std::string> readConfigurationBytes(const std::string& path, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    std::optional<std::string> bytes = files::readAll(path, files::configurationFileLimit, &error);
    if (bytes ||
        (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)) {
        return bytes;
    }
    // Nothing there, or a link that leads nowhere, which is there all the
    // same: asked after the failure, so the common case of a missing file
    // costs one call.
    const std::error_code readError = error;
    const fs::file_status entry = fs::symlink_status(files::toPath(path), error);
    // A missing entry can leave an error code behind, too; it is cleared so that absence is not
    // taken for failure.
    if (entry.type() == fs::file_type::not_found) {
        error.clear();
    } else if (!error) {
        // Looking at a dangling link succeeds, so the failed read's code is put back. If the look
        // itself failed, its own code stands.
        error = readError;
    }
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
    Lines first = lines({0, bytes_->size()});
    std::string_view line;
    first.nextAsRead(line);
    return line;
}

bool ConfigurationText::Lines::nextAsRead(std::string_view& line) {
    // The end is compared with a line's start, so a line that begins before it is given whole.
    // "A\n" is one line, with no empty one after it.
    if (at_ >= end_ || at_ >= bytes_.size()) {
        return false;
    }
    const char* begin = bytes_.data() + at_;
    const std::size_t left = bytes_.size() - at_;
    const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', left));
    if (!newline) {
        line = std::string_view(begin, left);
        at_ = bytes_.size();
        return true;
    }
    const std::size_t length = static_cast<std::size_t>(newline - begin);
    // For "AB\r\n" the length is 3, the line "AB" and the next start 4. The length test keeps
    // newline[-1] from reaching back before this line.
    line = std::string_view(begin, length > 0 && newline[-1] == '\r' ? length - 1 : length);
    at_ += length + 1;
    return true;
}

bool ConfigurationText::Lines::next(std::string_view& line) {
    if (!nextAsRead(line)) {
        return false;
    }
    line = trimmed(line);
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
        Range range{it->next, bytes_->size()};
        for (auto later = it + 1; later != sectionLines_.end(); ++later) {
            // Just indexed names are tested, so a stop outside the table has no effect. A repeated
            // heading of the same section stays inside the range unless it is among the stops.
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
