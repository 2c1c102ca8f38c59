#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvo {

// Configuration files end their lines with CR LF on every platform.
inline constexpr std::string_view configurationLineEnd = "\r\n";

// The bytes of a configuration file. Nothing when it cannot be read: then
// `error` says why, or is empty when nothing at all is at the path (a file
// that is missing, as opposed to one that is there and cannot be read).
std::optional<std::string> readConfigurationBytes(const std::string& path, std::error_code& error);

// A configuration file read into memory once and split into lines, for the
// section readers to scan. Lines end at LF; a CR before it is dropped, as
// text-mode reading does, and so is everything from a Ctrl-Z on.
class ConfigurationText {
public:
    explicit ConfigurationText(std::string bytes);
    static std::optional<ConfigurationText> readFile(const std::string& path);
    // The same, telling why the file was not read (see readConfigurationBytes).
    static std::optional<ConfigurationText> readFile(const std::string& path,
                                                     std::error_code& error);

    std::size_t lineCount() const { return lines_.size(); }
    // The line as read, without its line end.
    std::string_view rawLine(std::size_t index) const;
    // The line without surrounding white space.
    std::string_view line(std::size_t index) const {
        const Span& s = lines_[index];
        return std::string_view(bytes_).substr(s.trimmedOffset, s.trimmedLength);
    }

    // The lines of a section: from after the first line, anywhere, that is
    // the section name, up to the first later line that is one of `stops`
    // (or the end). Nothing when the section name does not occur.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::optional<Range> section(std::string_view name,
                                 const std::vector<std::string_view>& stops) const;

private:
    // The line as read and without its white space, found once: the readers
    // look at every line several times.
    struct Span {
        std::size_t offset;
        std::size_t length;
        std::size_t trimmedOffset;
        std::size_t trimmedLength;
    };
    std::string bytes_;
    std::vector<Span> lines_;
    // The lines that are a section name, in file order: sections are looked
    // up among these instead of among all lines.
    std::vector<std::size_t> sectionLines_;
};

} // namespace tarvo
